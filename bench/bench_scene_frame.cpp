// Frame time of a scene as it is played, at 540 x 960 in a window: the scene is loaded, the autopilot
// plays it (taps to start, steers), and once the run is on each frame of the whole loop (updates,
// physics, camera rig, draw lists, drawing, the GPU waited for) is measured. The main scene and the
// side modes are listed below; `--scene NAME` (repeatable) measures other scenes too.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/runtime/DefaultLoaders.h"
#include "engine/runtime/DefaultSystems.h"
#include "game/GameTypes.h"
#include "game/autoplay/Autopilot.h"

namespace {

// Frames the pilot gets before measuring: the level assembles, the pilot looks and taps, the run starts.
constexpr int kWarmFrames = 150;

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_SceneFrame(benchmark::State& state, const std::string& scene) {
  engine::Log::SetStderrEnabled(false);
  auto window = engine::Window::Open({540, 960, "bench", false});
  if (!window) {
    state.SkipWithError(window.error().c_str());
    return;
  }
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  engine::AssetCatalogue catalogue(FURRUN_CONTENT_DIR);
  catalogue.AddContentRoot(FURRUN_GENERATED_CONTENT_DIR);
  engine::World world;
  engine::InstallDefaultLoaders(world, catalogue);
  engine::InstallDefaultSystems(world);
  world.GetSystem<engine::InputSystem>()->fingers().AddSource(std::make_unique<game::autoplay::Autopilot>());
  if (!world.LoadScene(scene).ok()) {
    state.SkipWithError((scene + " did not load").c_str());
    return;
  }
  if (auto* r = world.GetSystem<engine::RenderSystem>()) r->SetFinishEachFrame(true);
  world.Step(kWarmFrames);
  double cpuStart = ProcessCpuMs();
  for (auto _ : state) world.Step();
  // Every thread's CPU, the rasteriser's included: steadier than wall time on a busy machine.
  state.counters["all_threads_cpu_ms"] =
      (ProcessCpuMs() - cpuStart) / static_cast<double>(state.iterations());
  const auto& stats = world.GetSystem<engine::RenderSystem>()->lastFrameStats();
  state.counters["draws"] = stats.drawCalls;
  state.counters["instances"] = static_cast<double>(stats.instances);
  state.SetLabel(window.value()->videoDriver() + ", " + window.value()->rendererName());
}

}  // namespace

int main(int argc, char** argv) {
  // The main scene and the side modes; each mode adds its scene here.
  std::vector<std::string> scenes = {"GameScene", "VacuumScene", "RunScene", "HandRunScene"};
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::string(argv[i]) == "--scene" && i + 1 < argc) {
      scenes.push_back(argv[++i]);
    } else {
      rest.push_back(argv[i]);
    }
  }
  for (const std::string& scene : scenes) {
    // 600 frames: ten seconds of play, past the first NPCs or gates.
    benchmark::RegisterBenchmark(("BM_SceneFrame/" + scene).c_str(), BM_SceneFrame, scene)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(600);
  }
  int n = static_cast<int>(rest.size());
  benchmark::Initialize(&n, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
