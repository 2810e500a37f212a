// Decode speed of the binary tables: a 5,000-row level table, a 2,000-record fur layout, and every
// authored table of the game together (target: all of them in under 10 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/nrbf/StreamReader.h"
#include "game/boot/tables/TableCodec.h"
#include "tools/lib/TableWriter.h"

namespace {

// Builds the level table in memory and encodes it, so the benchmarks that read it need no file on
// disk. The rows vary by index: i = 4 gives id 5, environment 1, "Floor_0", no ad points and the
// reward scene "VCScene".
std::vector<std::uint8_t> LevelTable(int rows) {
  std::vector<Table::LevelCfg> levels;
  for (int i = 0; i < rows; ++i) {
    Table::LevelCfg row;
    row.id = i + 1;
    row.isauto = 1;
    row.environment = 1 + i % 4;
    row.floor = "Floor_" + std::to_string(i % 4);
    // The index at the end makes this string different in every row, while the floor repeats after
    // four, so the decoder meets both unique and recurring text.
    row.level =
        "start,straight_razor,corner_l,straight_wax,straight_tape,corner_r,finish_" + std::to_string(i);
    row._scenepos = Table::floatArray{std::vector<float>{0, -0.5f, 60.0f + static_cast<float>(i)}};
    // Even indices leave the field as constructed, so the table mixes rows with and without this
    // array.
    if (i % 2) row._adPoints = Table::intArray{std::vector<int>{2, 4}};
    row.rewardScene = i % 5 == 4 ? "VCScene" : "";
    levels.push_back(row);
  }
  return Table::EncodeTable(levels).value();
}

// The first 20 records are the 'p' ones, with a path under the spine as parent; each later record
// names one of those 20 by remainder, so record 47 hangs on "bei_7".
std::vector<std::uint8_t> FurLayout(int records) {
  std::vector<FurInfo> furs;
  for (int i = 0; i < records; ++i) {
    FurInfo f;
    f.posX = 0.01f * static_cast<float>(i);
    // Sine and cosine of 22.5 degrees, the half angle a quaternion uses for a 45-degree turn about
    // Y.
    f.rotateY = 0.38268343f;
    f.rotateW = 0.9238795f;
    f.parent = i < 20 ? "Bip001 Spine/bei_" + std::to_string(i) : "bei_" + std::to_string(i % 20);
    f.flag = i < 20 ? u'p' : u'b';
    furs.push_back(f);
  }
  return Table::EncodeFurLayout(furs).value();
}

// Encoding happens once before the loop, so only decoding, and freeing each result at the end of
// its iteration, is timed.
void BM_DecodeLevelTable5000(benchmark::State& state) {
  auto bytes = LevelTable(5000);
  for (auto _ : state) {
    auto rows = Table::DecodeTable<Table::LevelCfg>(bytes, "LevelCfg.bytes");
    benchmark::DoNotOptimize(rows);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeLevelTable5000)->Unit(benchmark::kMillisecond);

void BM_DecodeFurLayout2000(benchmark::State& state) {
  auto bytes = FurLayout(2000);
  for (auto _ : state) {
    auto furs = Table::DecodeFurLayout(bytes, "man_01.bytes");
    benchmark::DoNotOptimize(furs);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_DecodeFurLayout2000)->Unit(benchmark::kMillisecond);

// Runs the stream reader alone on the same bytes as BM_DecodeLevelTable5000, so the two times can
// be compared directly.
void BM_StreamReaderOnlyLevelTable5000(benchmark::State& state) {
  auto bytes = LevelTable(5000);
  for (auto _ : state) {
    auto graph = engine::nrbf::ReadStream(bytes, "LevelCfg.bytes");
    benchmark::DoNotOptimize(graph);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_StreamReaderOnlyLevelTable5000)->Unit(benchmark::kMillisecond);

// Every authored table file as the game loads it (read from disk and decoded).
void BM_LoadEveryAuthoredTable(benchmark::State& state) {
  Table::TableFolder folder(std::filesystem::path(FURRUN_GENERATED_CONTENT_DIR) / "tables");
  // Fixed answers for the two loaders that take an AbValues; the second argument is ignored.
  struct Ab : Table::AbValues {
    std::string GetABTestValueByKey(std::string_view key, std::string_view) const override {
      return key == "SkinCfg" ? "SkinInfoCfg" : key == "LevelCfg" ? "LevelCfg" : "Default";
    }
  } ab;
  std::size_t bytes = 0;
  // Sizes are summed once, outside the timing and without descending into subfolders. This
  // iterator throws if the folder does not exist.
  for (const auto& e : std::filesystem::directory_iterator(folder.dir())) {
    if (e.path().extension() == ".bytes") bytes += e.file_size();
  }
  for (auto _ : state) {
    // The chain stops at the first table that fails, so the ones after it are not loaded in that
    // iteration.
    bool ok = Table::EnvironmentCfg::LoadBytes(folder).ok() && Table::LevelCfg::LoadBytes(folder, ab).ok() &&
              Table::SkinInfoCfg::LoadBytes(folder, ab).ok() && Table::PropCfg::LoadBytes(folder).ok() &&
              Table::SignCfg::LoadBytes(folder).ok() && Table::StoryCfg::LoadBytes(folder).ok() &&
              Table::StoryChatCfg::LoadBytes(folder).ok() && Table::skinroom::LoadBytes(folder).ok() &&
              Table::Name::LoadBytes(folder).ok();
    if (!ok) state.SkipWithError("an authored table did not load (build the content first)");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
// Reported in microseconds, so the 10 ms target reads as 10,000.
BENCHMARK(BM_LoadEveryAuthoredTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
