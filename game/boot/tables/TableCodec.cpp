/*
 * Decodes a fur layout in two stages: the bytes become an object graph, then the records are read
 * out of the graph's root object. Failures come back as a failed Result.
 */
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
    // A null list is a success with no records; FurLayoutProblem is what refuses an empty layout.
    if (furs.isNull()) return out;
    // The list is stored as a reference, so the array has to be looked up in the graph; a missing
    // or wrong target ends in the failure below.
    const engine::nrbf::Node* node = furs.isReference() ? g.Find(furs.ref()) : nullptr;
    const engine::nrbf::ArrayObject* array = node ? node->asArray() : nullptr;
    if (!array || array->lengths.size() != 1)
      decoder.Fail(root, "member 'furs' is not a one-dimensional array");
    out.reserve(array->items.size());
    for (std::size_t i = 0; i < array->items.size(); ++i) {
      // The index goes along so that an error can point to the record.
      out.push_back(decoder.Record<FurInfo>(array->items[i], *node, detail::Where{"fur record", i}));
    }
    return out;
  });
}

}  // namespace Table
