// Shared helpers on their hot paths: name lookups over a level-sized tree, whole-tree listing, money text.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/runtime/DefaultSystems.h"
#include "game/common/Common.h"
#include "game/common/FloatExtensions.h"

namespace {

// A level-like tree: 20 groups of 10 pieces, each piece with 4 parts; the wanted name sits in the last group.
engine::GameObject* MakeLevel(engine::World& world) {
  engine::GameObject* root = world.CreateGameObject("level");
  for (int g = 0; g < 20; ++g) {
    auto* group = world.CreateGameObject("group", &root->transform());
    for (int p = 0; p < 10; ++p) {
      auto* piece = world.CreateGameObject("piece", &group->transform());
      for (int k = 0; k < 4; ++k) world.CreateGameObject("part", &piece->transform());
    }
  }
  world.CreateGameObject("Finish", &root->transform().GetChild(19)->GetChild(9)->transform());
  return root;
}

void BM_SeekChildByNameDeepLast(benchmark::State& state) {
  engine::World world;
  engine::GameObject* root = MakeLevel(world);
  for (auto _ : state) benchmark::DoNotOptimize(game::Common::seekChildByName(&root->transform(), "Finish"));
}
BENCHMARK(BM_SeekChildByNameDeepLast)->Unit(benchmark::kMicrosecond);

void BM_GetAllChildsOfLevel(benchmark::State& state) {
  engine::World world;
  engine::GameObject* root = MakeLevel(world);
  for (auto _ : state) benchmark::DoNotOptimize(game::Common::GetAllChilds(&root->transform()));
}
BENCHMARK(BM_GetAllChildsOfLevel)->Unit(benchmark::kMicrosecond);

void BM_FormatMoney(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(game::FloatExtensions::FormatMoney(1234567 + n, 3));
    n = (n + 7919) % 100000;
  }
}
BENCHMARK(BM_FormatMoney);

// One default 14-coin flight from start to the last landing (no atlas: the coins fly as plain squares).
void BM_DefaultCoinFlight(benchmark::State& state) {
  engine::Log::SetStderrEnabled(false);  // the missing atlas is reported once per flight
  engine::World world;
  engine::InstallDefaultSystems(world);
  engine::GameObject* canvas = world.CreateGameObject("Canvas");
  int landed = 0;
  for (auto _ : state) {
    game::Common::playGoldFlyEffect(
        {0, 0, 0}, {100, 300, 0}, "", &canvas->transform(), [&](int) { ++landed; }, 1, nullptr, true, 0);
    for (int i = 0; i < 72; ++i) world.Step();  // 1.2 s: the last pair lands at 1.1 s
  }
  engine::Log::SetStderrEnabled(true);
  if (landed != 14 * static_cast<int>(state.iterations())) state.SkipWithError("not every coin landed");
}
BENCHMARK(BM_DefaultCoinFlight)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
