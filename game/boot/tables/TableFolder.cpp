#include "game/boot/tables/TableFolder.h"

#include <fstream>
#include <system_error>

#include "engine/assets/AssetCatalogue.h"

namespace Table {

TableFolder TableFolder::Packaged() {
  const engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Current();
  return TableFolder((catalogue ? catalogue->policy().root() : std::filesystem::path()) / "tables");
}

std::string TableFolder::CheckFileName(const std::string& fileName) {
  if (fileName.empty()) return "the name is empty";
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
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return R::Fail(path.string() + ": cannot read: " + ec.message());
  if (size > kMaxFileBytes)
    return R::Fail(path.string() + ": " + std::to_string(size) + " bytes is over the data file limit");
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(size);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    return R::Fail(path.string() + ": cannot read");
  }
  return bytes;
}

}  // namespace Table
