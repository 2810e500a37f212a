/*
 * Finds and reads data files across a main folder and its fallbacks. Read checks the name, takes
 * the first path from Copies and hands it to ReadFile, without looking at the content.
 * LoadFirstIntact calls the same three steps itself so that it can move on to a later copy when
 * one is damaged.
 */
#include "game/boot/tables/TableFolder.h"

#include <fstream>
#include <system_error>

namespace Table {

std::string TableFolder::CheckFileName(const std::string& fileName) {
  if (fileName.empty()) return "the name is empty";
  // Rules out "." and "..", and as separators are refused below, a name cannot lead out of the
  // folder.
  if (fileName.front() == '.') return "the name starts with '.'";
  for (char c : fileName) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                 c == '-' || c == '.';
    if (!plain) return "the name holds a character other than letters, digits, '_', '-' and '.'";
  }
  return {};
}

engine::Result<std::vector<std::uint8_t>> TableFolder::Read(const std::string& fileName) const {
  if (std::string why = CheckFileName(fileName); !why.empty()) {
    return engine::Result<std::vector<std::uint8_t>>::Fail("data file name '" + fileName +
                                                           "' refused: " + why);
  }
  // Copies returns at least one path, so front() is valid even when no folder has the file.
  return ReadFile(Copies(fileName).front());
}

std::vector<std::filesystem::path> TableFolder::Copies(const std::string& fileName) const {
  std::vector<std::filesystem::path> copies;
  // With an error code, exists does not throw; a folder that cannot be queried counts as not
  // having the file.
  std::error_code ec;
  if (std::filesystem::exists(dir_ / fileName, ec)) copies.push_back(dir_ / fileName);
  for (const auto& fallback : more_) {
    if (std::filesystem::exists(fallback / fileName, ec)) copies.push_back(fallback / fileName);
  }
  if (copies.empty()) copies.push_back(dir_ / fileName);  // name the first folder when none has it
  return copies;
}

engine::Result<std::vector<std::uint8_t>> TableFolder::ReadFile(const std::filesystem::path& path) {
  using R = engine::Result<std::vector<std::uint8_t>>;
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return R::Fail(path.string() + ": cannot read: " + ec.message());
  // Checked before the buffer is allocated; a file of exactly 64 MiB still passes.
  if (size > kMaxFileBytes)
    return R::Fail(path.string() + ": " + std::to_string(size) + " bytes is over the data file limit");
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(size);
  // Also catches a failed open and a file that shrank after its size was taken, as both leave the
  // stream failed.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return R::Fail(path.string() + ": cannot read");
  }
  return bytes;
}

}  // namespace Table
