// Shared helpers on their hot paths: name lookups over a level-sized tree, whole-tree listing, money text.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "game/boot/Common.h"
#include "game/boot/FloatExtensions.h"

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

}  // namespace

BENCHMARK_MAIN();
