// A whole level played by the autopilot headless, as fast as the machine goes: seconds of game time
// per second of wall time (and of this thread's CPU time, which the other programs on a shared
// machine do not inflate).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <memory>
#include <string>

#include "bench/LongestLevel.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/runtime/DefaultLoaders.h"
#include "engine/runtime/DefaultSystems.h"
#include "game/GameTypes.h"
#include "game/autoplay/Autopilot.h"
#include "game/level/GameController.h"
#include "game/level/Level.h"
#include "game/profile/UserModel.h"
#include "game/runner/Player.h"

namespace {

double ThreadSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The level is over once the pilot is done, or once the runner has passed the finish and dropped
// off the end of the track (while no finish rule stops it there).
bool LevelOver(const game::autoplay::Autopilot& pilot) {
  if (pilot.Done()) return true;
  game::GameController* gc = game::GameController::ins();
  auto* runner = gc ? dynamic_cast<game::Player*>(gc->runner()) : nullptr;
  return pilot.ReachedFinish() && runner && runner->transform().position().y < -5;
}

// Level row state.range(0), or the longest row for 0.
void BM_AutoplayWholeLevel(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  double gameSeconds = 0, wallSeconds = 0, cpuSeconds = 0, frames = 0;
  int level = 0, won = 0, score = 0;
  bool finished = true;
  for (auto _ : state) {
    state.PauseTiming();
    engine::AssetCatalogue catalogue(FURRUN_CONTENT_DIR);
    catalogue.AddContentRoot(FURRUN_GENERATED_CONTENT_DIR);
    auto world = std::make_unique<engine::World>();
    engine::InstallDefaultLoaders(*world, catalogue);
    engine::InstallDefaultSystems(*world, {.headless = true});
    const int row = state.range(0) > 0 ? static_cast<int>(state.range(0)) : bench::LongestRow();
    level = row;
    game::UserModel::Instance().SetLevelId(row - 1);
    auto owned = std::make_unique<game::autoplay::Autopilot>();
    auto* pilot = owned.get();
    world->GetSystem<engine::InputSystem>()->fingers().AddSource(std::move(owned));
    if (!world->LoadScene("GameScene").ok()) {
      state.SkipWithError("GameScene did not load");
      return;
    }
    // The level assembles over its first frames; timing starts once the level stands ready.
    while (!game::GameController::ins() ||
           game::GameController::ins()->GetState() != game::GameController::GameState::None) {
      world->Step();
      if (world->time().frameCount > 600) break;
    }
    const double startGame = world->time().time;
    state.ResumeTiming();
    auto wall0 = std::chrono::steady_clock::now();
    double cpu0 = ThreadSeconds();
    int n = 0;
    while (!LevelOver(*pilot) && n < 60 * 120) {
      world->Step();
      ++n;
    }
    cpuSeconds += ThreadSeconds() - cpu0;
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    state.PauseTiming();
    finished = finished && LevelOver(*pilot);
    won += pilot->outcome() == game::autoplay::Outcome::Won ? 1 : 0;
    if (auto* gc = game::GameController::ins()) {
      if (auto* runner = dynamic_cast<game::Player*>(gc->runner())) score = runner->score;
    }
    gameSeconds += world->time().time - startGame;
    frames += n;
    world->Quit();
    world.reset();
    game::UserModel::Dispose();
    state.ResumeTiming();
  }
  if (!finished) state.SkipWithError("the level did not end within two minutes of game time");
  state.counters["game_s_per_wall_s"] = gameSeconds / wallSeconds;
  state.counters["game_s_per_cpu_s"] = gameSeconds / cpuSeconds;
  state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["frames"] = frames / static_cast<double>(state.iterations());
  state.counters["level"] = level;
  state.counters["won"] = won / static_cast<double>(state.iterations());
  state.counters["final_score"] = score;
}
BENCHMARK(BM_AutoplayWholeLevel)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);
// Every one of the first ten levels once: how the pilot fares and how fast each plays.
BENCHMARK(BM_AutoplayWholeLevel)
    ->Name("BM_AutoplayEachLevel")
    ->DenseRange(1, 10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
