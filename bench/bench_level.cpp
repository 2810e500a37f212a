// Level assembly on the shipped content: the longest authored level built group by group (one per
// load completion) and a level swap in the main scene. Reports the slowest assembly frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <sstream>

#include "bench/LongestLevel.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/runtime/DefaultLoaders.h"
#include "engine/runtime/DefaultSystems.h"
#include "game/GameTypes.h"
#include "game/level/GameController.h"
#include "game/level/Level.h"

namespace {

// Frames are timed in this thread's CPU time: on a shared machine wall time mostly measures the
// other programs.
struct Clock {
  using duration = std::chrono::nanoseconds;
  using time_point = std::chrono::time_point<Clock, duration>;
  static time_point now() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return time_point(duration(static_cast<long long>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec));
  }
};

struct Game {
  Game() : catalogue(FURRUN_CONTENT_DIR) {
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    engine::InstallDefaultSystems(world);
    engine::InstallDefaultLoaders(world, catalogue);
  }
  engine::AssetCatalogue catalogue;
  engine::World world;
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_AssembleLongestLevel(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  Game g;
  int id = bench::LongestRow();
  // The first build reads every file; later ones find the parsed assets still cached.
  double slowestCold = 0, slowest = 0, frames = 0, total = 0;
  bool cold = true;
  for (auto _ : state) {
    bool done = false;
    auto start = Clock::now();
    // In the game the build starts inside a frame: the backdrop's synchronous load counts with it.
    engine::GameObject* root = game::Level::GenLevel(id, nullptr, [&done] { done = true; });
    root->SetActive(true);
    int n = 0;
    auto t0 = start;
    while (!done && n < 300) {
      if (n > 0) t0 = Clock::now();
      g.world.Step();
      double ms = Ms(Clock::now() - t0);
      if (cold)
        slowestCold = std::max(slowestCold, ms);
      else
        slowest = std::max(slowest, ms);
      ++n;
    }
    cold = false;
    total += Ms(Clock::now() - start);
    frames += n;
    state.PauseTiming();
    g.world.Destroy(root);
    g.world.Step();
    state.ResumeTiming();
  }
  state.counters["level"] = id;
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
  state.counters["slowest_frame_ms"] = slowest;
  state.counters["slowest_cold_frame_ms"] = slowestCold;
  state.counters["total_ms"] = total / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AssembleLongestLevel)->Unit(benchmark::kMillisecond)->Iterations(20);

// The main scene swapping a prebuilt level in for the current one (the swap frame and the frame the
// new level applies its environment).
void BM_LevelSwap(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  Game g;
  if (!g.world.LoadScene("GameScene").ok()) {
    state.SkipWithError("GameScene did not load");
    return;
  }
  g.world.Step(60);
  game::GameController* c = game::GameController::ins();
  double slowest = 0;
  int next = 1;
  for (auto _ : state) {
    state.PauseTiming();
    c->LoadingLevelPre(next++);
    for (int i = 0; i < 300 && !(c->levelPreObj && c->levelPreObj->GetComponent<game::Level>()); ++i)
      g.world.Step();
    state.ResumeTiming();
    auto t0 = Clock::now();
    c->ResetLevel();
    g.world.Step(2);
    slowest = std::max(slowest, Ms(Clock::now() - t0) / 2);
  }
  state.counters["slowest_frame_ms"] = slowest;
}
BENCHMARK(BM_LevelSwap)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
