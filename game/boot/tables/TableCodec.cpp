#include "game/boot/tables/TableCodec.h"

#include "game/boot/tables/TableCodec.inl"

namespace Table {

engine::Result<std::vector<FurInfo>> DecodeFurLayout(std::span<const std::uint8_t> bytes,
                                                     std::string_view fileName) {
  using Res = engine::Result<std::vector<FurInfo>>;
  auto graph = engine::nrbf::ReadStream(bytes, fileName);
  if (!graph) return Res::Fail(graph.error());
  return detail::WithDecodeErrors(fileName, [&]() -> Res {
    const engine::nrbf::Graph& g = graph.value();
    detail::GraphDecoder decoder(g);
    const engine::nrbf::Node& root = *g.root();
    const auto& cfg =
        decoder.Class(engine::nrbf::Value::Ref(root.id), root, "FurInfoCfg", detail::Where{"the root"});
    const engine::nrbf::Value& furs = decoder.Member(cfg, root, "furs");
    std::vector<FurInfo> out;
    if (furs.isNull()) return out;
    const engine::nrbf::Node* node = furs.isReference() ? g.Find(furs.ref()) : nullptr;
    const engine::nrbf::ArrayObject* array = node ? node->asArray() : nullptr;
    if (!array || array->lengths.size() != 1)
      decoder.Fail(root, "member 'furs' is not a one-dimensional array");
    out.reserve(array->items.size());
    for (std::size_t i = 0; i < array->items.size(); ++i) {
      out.push_back(decoder.Record<FurInfo>(array->items[i], *node, detail::Where{"fur record", i}));
    }
    return out;
  });
}

namespace {

template <class R>
engine::Result<std::vector<R>> LoadTable(const TableFolder& folder, const std::string& fileName) {
  auto bytes = folder.Read(fileName);
  if (!bytes) return engine::Result<std::vector<R>>::Fail(bytes.error());
  return DecodeTable<R>(bytes.value(), (folder.dir() / fileName).string());
}

}  // namespace

engine::Result<std::vector<LevelCfg>> LevelCfg::LoadBytes(const TableFolder& folder, const AbValues& ab) {
  return LoadTable<LevelCfg>(folder, LevelTableFile(ab));
}
engine::Result<std::vector<SkinInfoCfg>> SkinInfoCfg::LoadBytes(const TableFolder& folder,
                                                                const AbValues& ab) {
  return LoadTable<SkinInfoCfg>(folder, SkinTableFile(ab));
}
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

engine::Result<std::vector<FurInfo>> FurInfoCfg::LoadBytes(const Table::TableFolder& folder,
                                                           const std::string& fileName) {
  std::string file = fileName + ".bytes";
  auto bytes = folder.Read(file);
  if (!bytes) return engine::Result<std::vector<FurInfo>>::Fail(bytes.error());
  return Table::DecodeFurLayout(bytes.value(), (folder.dir() / file).string());
}
