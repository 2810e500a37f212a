/*
 * Turns a data file name into bytes. The name is checked first, then looked up in the main folder
 * and the fallbacks in order, and the size is tested before a buffer is allocated. A failure
 * carries the refused name or the path tried.
 */
#include "game/boot/tables/TableFolder.h"

#include <fstream>
#include <system_error>

namespace Table {

std::string TableFolder::CheckFileName(const std::string& fileName) {
  if (fileName.empty()) return "the name is empty";
  // Covers "." and ".."; with slashes refused below, a name cannot lead out of its folder.
  if (fileName.front() == '.') return "the name starts with '.'";
  for (char c : fileName) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                 c == '-' || c == '.';
    if (!plain) return "the name holds a character other than letters, digits, '_', '-' and '.'";
  }
  return {};
}

engine::Result<std::vector<std::uint8_t>> TableFolder::Read(const std::string& fileName) const {
  using R = engine::Result<std::vector<std::uint8_t>>;
  if (std::string why = CheckFileName(fileName); !why.empty()) {
    return R::Fail("data file name '" + fileName + "' refused: " + why);
  }
  std::filesystem::path path = dir_ / fileName;
  std::error_code ec;
  // Each pass tests the previous candidate, so the last fallback is tested only after the loop.
  for (const auto& fallback : more_) {
    if (std::filesystem::exists(path, ec)) break;
    path = fallback / fileName;
  }
  if (!std::filesystem::exists(path, ec)) path = dir_ / fileName;  // name the first folder when none has it
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return R::Fail(path.string() + ": cannot read: " + ec.message());
  if (size > kMaxFileBytes)
    return R::Fail(path.string() + ": " + std::to_string(size) + " bytes is over the data file limit");
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(size);
  // A file that failed to open fails here too; an empty one gives an empty vector.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return R::Fail(path.string() + ": cannot read");
  }
  return bytes;
}

}  // namespace Table
