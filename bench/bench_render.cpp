// Frame time of the demo scene at 540 x 960 with its fur at 3,000 and 20,000 strands: the whole
// frame loop (updates, camera rig, draw lists, drawing) with the GPU waited for before each frame is
// counted as done. Runs with whatever display there is (SDL's offscreen driver without one).
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

#include "app/demo/DemoFur.h"
#include "app/demo/DemoTypes.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/runtime/DefaultLoaders.h"
#include "engine/runtime/DefaultSystems.h"
#include "engine/runtime/EngineTypes.h"

namespace {

/// The component types the demo scene names.
void RegisterTypes() {
  static const bool done = [] {
    engine::RegisterEngineTypes(engine::TypeRegistry::Global());
    demo::RegisterDemoTypes(engine::TypeRegistry::Global());
    return true;
  }();
  (void)done;
}

struct Demo {
  engine::AssetCatalogue catalogue{FURRUN_CONTENT_DIR};
  engine::World world;
  bool ok = false;

  explicit Demo(int strands) {
    RegisterTypes();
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

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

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
    double cpuStart = ProcessCpuMs();
    for (auto _ : state) demo.world.Step();
    // Every thread's CPU, the rasteriser's included: steadier than wall time on a busy machine.
    state.counters["all_threads_cpu_ms"] =
        (ProcessCpuMs() - cpuStart) / static_cast<double>(state.iterations());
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

// Showing or hiding 1,000 of 20,000 strands in one frame (fur grows and falls every few frames).
void BM_ShowHideStrands(benchmark::State& state) {
  Demo demo(20000);
  auto* fur = demo.ok ? demo.world.FindObjectOfType<demo::DemoFur>() : nullptr;
  if (!fur) {
    state.SkipWithError("the demo scene did not load");
    return;
  }
  bool show = false;
  for (auto _ : state) {
    // Every twentieth strand, spread over the whole list as fur loss would be.
    for (int i = 0; i < 20000; i += 20) fur->transform().GetChild(i)->gameObject().SetActive(show);
    show = !show;
  }
}
BENCHMARK(BM_ShowHideStrands)->Unit(benchmark::kMillisecond);

// From an empty world to the first frame of the demo with 20,000 strands, headless: scene load,
// growing the strands, the first frame; the teardown is not counted.
void BM_FirstFrame20000(benchmark::State& state) {
  RegisterTypes();
  for (auto _ : state) {
    auto catalogue = std::make_unique<engine::AssetCatalogue>(FURRUN_CONTENT_DIR);
    auto world = std::make_unique<engine::World>();
    engine::InstallDefaultLoaders(*world, *catalogue);
    engine::InstallDefaultSystems(*world);
    if (!world->LoadScene("demo")) {
      state.SkipWithError("the demo scene did not load");
      return;
    }
    world->FindObjectOfType<demo::DemoFur>()->Regrow(20000);
    world->Step();
    state.PauseTiming();
    world.reset();
    catalogue.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFrame20000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Destroying a world that holds 20,000 strands.
void BM_Teardown20000(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto demo = std::make_unique<Demo>(20000);
    state.ResumeTiming();
    demo.reset();
  }
}
BENCHMARK(BM_Teardown20000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
BENCHMARK_MAIN();
