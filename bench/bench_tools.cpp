// The main scene playing the level that holds every track tool, headless: how many seconds of game
// time one second of this thread's CPU simulates (the goal is at least 500).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/World.h"
#include "engine/input/Finger.h"
#include "engine/log/Log.h"
#include "engine/runtime/DefaultLoaders.h"
#include "engine/runtime/DefaultSystems.h"
#include "game/GameTypes.h"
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

// Level 20: laser, lint roller, foam door, barber, wax and the high laser.
constexpr int kEveryToolLevel = 20;

void BM_LevelWithEveryTool(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  double gameSeconds = 0, cpuSeconds = 0, score = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::AssetCatalogue catalogue(FURRUN_CONTENT_DIR);
    catalogue.AddContentRoot(FURRUN_GENERATED_CONTENT_DIR);
    engine::World world;
    engine::InstallDefaultSystems(world);
    engine::InstallDefaultLoaders(world, catalogue);
    game::UserModel::SetSettingsSource([] { return game::ProfileSettings{kEveryToolLevel, 30}; });
    if (!world.LoadScene("GameScene").ok()) {
      state.SkipWithError("GameScene did not load");
      return;
    }
    game::GameController* c = nullptr;
    for (int i = 0; i < 600; ++i) {
      world.Step();
      c = game::GameController::ins();
      if (c && c->GetState() == game::GameController::GameState::None && game::Player::ins()) break;
    }
    game::Player* player = game::Player::ins();
    if (!player) {
      state.SkipWithError("no runner");
      return;
    }
    player->OnFingerDown(engine::Finger{});
    state.ResumeTiming();
    const double t0 = ThreadSeconds();
    int frames = 0;
    // Until the run ends, or the runner has left the end of the track (the finish has no doors here).
    for (; frames < 60 * 60 && !player->IsWin() && !player->IsDead() && player->transform().position().y > -2;
         ++frames)
      world.Step();
    cpuSeconds += ThreadSeconds() - t0;
    gameSeconds += frames / 60.0;
    score = player->score;
  }
  state.counters["game_seconds"] = gameSeconds / static_cast<double>(state.iterations());
  state.counters["game_s_per_cpu_s"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
  state.counters["final_score"] = score;
}
BENCHMARK(BM_LevelWithEveryTool)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
