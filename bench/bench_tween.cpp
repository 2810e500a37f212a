// Frame cost of the tween system: many running tweens, many running sequences, and starting them.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/runtime/DefaultSystems.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

namespace {

using namespace engine;

// Tweens that never end, so every measured frame advances all of them.
void StartMoves(World& world, int n) {
  for (int i = 0; i < n; ++i) {
    Transform& t = world.CreateGameObject("m")->transform();
    tween::LocalMove(t, Vec3(1, 2, 3), 0.5f + 0.001f * (i % 100)).SetLoops(-1, LoopType::Yoyo);
  }
}

std::vector<Transform*> MakeObjects(World& world, int n) {
  std::vector<Transform*> out;
  for (int i = 0; i < n; ++i) out.push_back(&world.CreateGameObject("s")->transform());
  return out;
}

// Six steps: move, interval, scale, callback, joined rotation, interval; looping forever.
void StartSequences(const std::vector<Transform*>& objects, int* counter) {
  for (Transform* tp : objects) {
    Transform& t = *tp;
    tween::NewSequence(nullptr)
        .Append(tween::LocalMove(t, Vec3(0, 1, 0), 0.3f))
        .AppendInterval(0.05f)
        .Append(tween::Scale(t, 1.2f, 0.2f))
        .AppendCallback([counter] { ++*counter; })
        .Join(tween::LocalRotate(t, Vec3(0, 0, 30), 0.2f, RotateMode::LocalAxisAdd))
        .AppendInterval(0.1f)
        .SetLoops(-1, LoopType::Yoyo);
  }
}

void BM_TweenSlot_RunningTweens(benchmark::State& state) {
  World world;
  InstallDefaultSystems(world);
  StartMoves(world, static_cast<int>(state.range(0)));
  world.Step();
  auto* tweens = world.GetSystem<TweenSystem>();
  for (auto _ : state) tweens->OnTweens();  // advances by the last frame's time each call
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenSlot_RunningTweens)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_Frame_RunningTweens(benchmark::State& state) {
  World world;
  InstallDefaultSystems(world);
  StartMoves(world, static_cast<int>(state.range(0)));
  world.Step();
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Frame_RunningTweens)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_TweenSlot_RunningSequences(benchmark::State& state) {
  World world;
  InstallDefaultSystems(world);
  int callbacks = 0;
  StartSequences(MakeObjects(world, static_cast<int>(state.range(0))), &callbacks);
  world.Step();
  auto* tweens = world.GetSystem<TweenSystem>();
  for (auto _ : state) tweens->OnTweens();
  benchmark::DoNotOptimize(callbacks);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenSlot_RunningSequences)->Arg(500)->Unit(benchmark::kMicrosecond);

// Building 500 six-step sequences and their first frame (a burst such as a screen opening).
void BM_StartSequences(benchmark::State& state) {
  World world;
  InstallDefaultSystems(world);
  int callbacks = 0;
  const int n = static_cast<int>(state.range(0));
  auto objects = MakeObjects(world, n);
  auto* tweens = world.GetSystem<TweenSystem>();
  for (auto _ : state) {
    state.PauseTiming();
    tween::KillAll();
    tweens->OnTweens();  // frees the killed ones
    state.ResumeTiming();
    StartSequences(objects, &callbacks);
    tweens->OnTweens();
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StartSequences)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
