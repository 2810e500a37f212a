// Frame time of the demo scene at 540 x 960 with its fur at 3,000 and 20,000 strands: the whole
// frame loop (updates, camera rig, draw lists, drawing) with the GPU waited for before each frame is
// counted as done. Runs with whatever display there is (SDL's offscreen driver without one).
#include <benchmark/benchmark.h>

#include <memory>

#include "app/demo/DemoFur.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/runtime/DefaultLoaders.h"
#include "engine/runtime/DefaultSystems.h"

namespace {

struct Demo {
  engine::AssetCatalogue catalogue{FURRUN_CONTENT_DIR};
  engine::World world;
  bool ok = false;

  explicit Demo(int strands) {
    engine::InstallDefaultLoaders(world, catalogue);
    engine::InstallDefaultSystems(world);
    if (!world.LoadScene("demo")) return;
    auto* fur = world.FindObjectOfType<demo::DemoFur>();
    if (!fur) return;
    fur->Regrow(strands);
    if (auto* r = world.GetSystem<engine::RenderSystem>()) r->SetFinishEachFrame(true);
    world.Step(10);  // uploads and first-frame work out of the way
    ok = true;
  }
};

void BM_DemoFrame(benchmark::State& state) {
  auto window = engine::Window::Open({540, 960, "bench", false});
  if (!window) {
    state.SkipWithError(window.error().c_str());
    return;
  }
  {
    Demo demo(static_cast<int>(state.range(0)));
    if (!demo.ok) {
      state.SkipWithError("the demo scene did not load");
      return;
    }
    for (auto _ : state) demo.world.Step();
    const auto& stats = demo.world.GetSystem<engine::RenderSystem>()->lastFrameStats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["instances"] = static_cast<double>(stats.instances);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(window.value()->videoDriver() + ", " + window.value()->rendererName());
  }
}
BENCHMARK(BM_DemoFrame)->Arg(0)->Arg(3000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The CPU side of drawing one camera: collecting renderers, world matrices, culling and batching.
void BM_DemoDrawList(benchmark::State& state) {
  Demo demo(static_cast<int>(state.range(0)));
  engine::Camera* camera = engine::Camera::main();
  if (!demo.ok || !camera) {
    state.SkipWithError("the demo scene did not load");
    return;
  }
  engine::DrawList list;
  for (auto _ : state) {
    demo.world.Step();  // the runner moves, so every strand's matrix is recomputed
    list.Build(engine::DrawList::ViewerOf(*camera), demo.world);
    benchmark::DoNotOptimize(list.batches().data());
  }
  state.counters["instances"] = static_cast<double>(list.instanceCount());
}
BENCHMARK(BM_DemoDrawList)->Arg(3000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
