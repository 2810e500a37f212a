// Settings store throughput: every write is its own durable transaction, reads go through cached statements.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/prefs/SettingsStore.h"

namespace {

// A store in a fresh temporary folder, removed afterwards.
struct BenchStore {
  BenchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "furrun-bench-prefs-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder = pattern;
    ok = !folder.empty() && store.Open(folder + "/settings.db").ok();
  }
  ~BenchStore() {
    store.Close();
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
  std::string folder;
  engine::SettingsStore store;
  bool ok = false;
};

// Keys cycle over a profile-sized set, so most writes replace an existing row.
void BM_SetInt(benchmark::State& state) {
  BenchStore b;
  if (!b.ok) return state.SkipWithError("cannot open store");
  int i = 0;
  for (auto _ : state) {
    if (!b.store.SetInt("key" + std::to_string(i % 64), i).ok()) return state.SkipWithError("write failed");
    ++i;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetInt);

void BM_SetString(benchmark::State& state) {
  BenchStore b;
  if (!b.ok) return state.SkipWithError("cannot open store");
  std::string value(static_cast<size_t>(state.range(0)), 'x');
  int i = 0;
  for (auto _ : state) {
    if (!b.store.SetString("key" + std::to_string(i++ % 64), value).ok())
      return state.SkipWithError("write failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetString)->Arg(16)->Arg(4096);

void BM_GetInt(benchmark::State& state) {
  BenchStore b;
  if (!b.ok) return state.SkipWithError("cannot open store");
  for (int k = 0; k < 64; ++k) b.store.SetInt("key" + std::to_string(k), k);
  int i = 0;
  long long sum = 0;
  for (auto _ : state) sum += b.store.GetInt("key" + std::to_string(i++ % 64));
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt);

// What a game's first frame pays: open (lock, check, prepare) and close of a store with a profile in it.
void BM_OpenClose(benchmark::State& state) {
  BenchStore b;
  if (!b.ok) return state.SkipWithError("cannot open store");
  for (int k = 0; k < 200; ++k) b.store.SetString("key" + std::to_string(k), "value");
  std::string path = b.store.Path();
  b.store.Close();
  for (auto _ : state) {
    engine::SettingsStore store;
    if (!store.Open(path).ok()) return state.SkipWithError("open failed");
  }
}
BENCHMARK(BM_OpenClose);

}  // namespace

BENCHMARK_MAIN();
