// Each table and fur layout read from the data folder: the first intact copy in its search path.
#include "game/boot/tables/FirstIntact.h"
#include "game/boot/tables/TableCodec.h"

namespace Table {

namespace {

// Shared path of the table loaders: LoadFirstIntact finds and reads the copies, and DecodeTable
// decides whether one is intact. A copy that fails to decode is passed over for the next folder's.
template <class R>
engine::Result<std::vector<R>> LoadTable(const TableFolder& folder, const std::string& fileName) {
  return LoadFirstIntact<std::vector<R>>(folder, fileName,
                                         [](const std::vector<std::uint8_t>& bytes, const std::string& path) {
                                           // The full path stands in for the file name, so an
                                           // error tells which folder's copy is bad.
                                           return DecodeTable<R>(bytes, path);
                                         });
}

}  // namespace

// The name comes from a setting, so a value with a character such as '/' fails the name check
// before a file is opened.
engine::Result<std::vector<LevelCfg>> LevelCfg::LoadBytes(const TableFolder& folder, const AbValues& ab) {
  return LoadTable<LevelCfg>(folder, LevelTableFile(ab));
}
// The choice depends on "LevelCfg" too, so pass the same settings as for the level table. With
// "A_100" there and "abO" in "Room", it reads "SkinInfoCfg_200.bytes"; with "abX",
// "SkinInfoCfg_100.bytes".
engine::Result<std::vector<SkinInfoCfg>> SkinInfoCfg::LoadBytes(const TableFolder& folder,
                                                                const AbValues& ab) {
  return LoadTable<SkinInfoCfg>(folder, SkinTableFile(ab));
}
// This table and those below have fixed names, so no settings are needed.
engine::Result<std::vector<EnvironmentCfg>> EnvironmentCfg::LoadBytes(const TableFolder& folder) {
  return LoadTable<EnvironmentCfg>(folder, TableFileName<EnvironmentCfg>());
}
engine::Result<std::vector<Name>> Name::LoadBytes(const TableFolder& folder) {
  return LoadTable<Name>(folder, TableFileName<Name>());
}
engine::Result<std::vector<PropCfg>> PropCfg::LoadBytes(const TableFolder& folder) {
  return LoadTable<PropCfg>(folder, TableFileName<PropCfg>());
}
engine::Result<std::vector<SignCfg>> SignCfg::LoadBytes(const TableFolder& folder) {
  return LoadTable<SignCfg>(folder, TableFileName<SignCfg>());
}
engine::Result<std::vector<StoryCfg>> StoryCfg::LoadBytes(const TableFolder& folder) {
  return LoadTable<StoryCfg>(folder, TableFileName<StoryCfg>());
}
engine::Result<std::vector<StoryChatCfg>> StoryChatCfg::LoadBytes(const TableFolder& folder) {
  return LoadTable<StoryChatCfg>(folder, TableFileName<StoryChatCfg>());
}
engine::Result<std::vector<skinroom>> skinroom::LoadBytes(const TableFolder& folder) {
  return LoadTable<skinroom>(folder, TableFileName<skinroom>());
}

}  // namespace Table

// Accepts a layout as soon as it decodes, even one with no records; LoadUsableFurLayout also
// applies the checks for use on a runner.
engine::Result<std::vector<FurInfo>> FurInfoCfg::LoadBytes(const Table::TableFolder& folder,
                                                           const std::string& fileName) {
  return Table::LoadFirstIntact<std::vector<FurInfo>>(
      folder, fileName + ".bytes", [](const std::vector<std::uint8_t>& bytes, const std::string& path) {
        return Table::DecodeFurLayout(bytes, path);
      });
}
