// libFuzzer target: any bytes through the stream reader, the JSON dump, the writer and every typed
// table decoder. Besides crashes and sanitizer reports it checks two invariants: a graph the reader
// accepted is written into a stream the reader accepts again with the same JSON, and typed rows that
// decoded encode and decode back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/assets/nrbf/GraphJson.h"
#include "engine/assets/nrbf/StreamReader.h"
#include "engine/assets/nrbf/StreamWriter.h"
#include "game/boot/tables/TableCodec.h"
#include "tools/lib/TableWriter.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

template <class R>
void TypedRoundTrip(std::span<const std::uint8_t> bytes) {
  auto rows = Table::DecodeTable<R>(bytes, "fuzz");
  if (!rows) return;
  auto encoded = Table::EncodeTable(rows.value());
  Check(encoded.ok());
  auto again = Table::DecodeTable<R>(encoded.value(), "fuzz-again");
  Check(again.ok());
  Check(Table::EncodeTable(again.value()).value() == encoded.value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  auto graph = engine::nrbf::ReadStream(bytes, "fuzz");
  if (!graph) return 0;
  auto json = engine::nrbf::GraphToJson(graph.value(), 200000);
  auto written = engine::nrbf::WriteStream(graph.value());
  if (written) {
    auto reread = engine::nrbf::ReadStream(written.value(), "rewritten");
    Check(reread.ok());
    auto json2 = engine::nrbf::GraphToJson(reread.value(), 200000);
    Check(json.ok() == json2.ok());
    if (json.ok()) Check(json.value().dump() == json2.value().dump());
  }
  TypedRoundTrip<Table::LevelCfg>(bytes);
  TypedRoundTrip<Table::EnvironmentCfg>(bytes);
  TypedRoundTrip<Table::SkinInfoCfg>(bytes);
  TypedRoundTrip<Table::StoryCfg>(bytes);
  TypedRoundTrip<Table::StoryChatCfg>(bytes);
  TypedRoundTrip<Table::SignCfg>(bytes);
  TypedRoundTrip<Table::Name>(bytes);
  TypedRoundTrip<Table::PropCfg>(bytes);
  TypedRoundTrip<Table::skinroom>(bytes);
  if (auto furs = Table::DecodeFurLayout(bytes, "fuzz")) {
    auto encoded = Table::EncodeFurLayout(furs.value());
    if (encoded) Check(Table::DecodeFurLayout(encoded.value(), "again").ok());
  }
  return 0;
}
