// A fully furred runner on the demo track at 540 x 960: frame time of the whole frame loop with the
// GPU waited for, for a model in piece mode (man_01) and one in group mode (woman_01); and the cost of
// growing and removing fur, which only toggles the pieces that change. Set FURRUN_BENCH_SHOT to a PNG
// path to keep a picture of the first measured frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/demo/DemoFur.h"
#include "app/demo/DemoTypes.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/runtime/DefaultLoaders.h"
#include "engine/runtime/DefaultSystems.h"
#include "game/GameTypes.h"
#include "game/runner/ActorFurManager.h"

namespace {

const char* kModels[] = {"man_01", "woman_01"};

struct FurredRunner {
  engine::AssetCatalogue catalogue{FURRUN_CONTENT_DIR};
  engine::World world;
  game::ActorFurManager* fur = nullptr;

  explicit FurredRunner(const std::string& model) {
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    demo::RegisterDemoTypes(engine::TypeRegistry::Global());
    // The fur layouts are made by the build, beside the authored content.
    catalogue.AddContentRoot(FURRUN_GENERATED_CONTENT_DIR);
    engine::InstallDefaultLoaders(world, catalogue);
    engine::InstallDefaultSystems(world);
    if (!world.LoadScene("demo")) return;
    // The demo's runner drives the camera along the track; the furred runner rides on it instead of
    // its capsule and strands.
    auto* demoFur = world.FindObjectOfType<demo::DemoFur>();
    engine::GameObject* carrier = world.Find("Runner");
    auto player = catalogue.LoadAs<engine::PrefabAsset>("Player.prefab");
    if (!demoFur || !carrier || !player) return;
    demoFur->Regrow(0);
    if (auto* r = carrier->GetComponent<engine::MeshRenderer>()) r->SetEnabled(false);
    engine::GameObject* runner =
        world.Instantiate(*player.value()->root(), &carrier->transform(), [&](engine::GameObject& go) {
          go.transform().SetLocalPosition({0, -1, 0});
          if (auto* body = go.GetComponent<engine::Rigidbody>()) body->isKinematic = true;
          for (engine::Transform* m : go.transform().Find("model")->children())
            m->gameObject().SetActive(m->gameObject().name() == model);
        });
    engine::Transform* shown = runner->transform().Find("model/" + model);
    if (!shown) return;
    world.Step(2);  // the model's own start fur first
    fur = shown->gameObject().GetComponent<game::ActorFurManager>();
    fur->InitRandomFurCount(1);
    if (auto* animator = shown->gameObject().GetComponent<engine::Animator>()) {
      animator->SetFloat("Blend", 0.4f);
      animator->SetTrigger("run");
    }
    if (auto* r = world.GetSystem<engine::RenderSystem>()) r->SetFinishEachFrame(true);
    world.Step(10);  // uploads and first-frame work out of the way
  }

  int piecesShown() const { return fur ? fur->backFurIndex + fur->armLegFurIndex : 0; }
};

void BM_FurredRunnerFrame(benchmark::State& state) {
  auto window = engine::Window::Open({540, 960, "bench", false});
  if (!window) {
    state.SkipWithError(window.error().c_str());
    return;
  }
  {
    FurredRunner scene(kModels[state.range(0)]);
    if (!scene.fur || !scene.fur->IsFurFull()) {
      state.SkipWithError("the furred runner did not build");
      return;
    }
    if (const char* shot = std::getenv("FURRUN_BENCH_SHOT")) {
      scene.world.GetSystem<engine::RenderSystem>()->CaptureFrame(
          engine::Time::frameCount() + 1, std::string(shot) + "." + kModels[state.range(0)] + ".png",
          [](const engine::Status&) {});
    }
    for (auto _ : state) scene.world.Step();
    const auto& stats = scene.world.GetSystem<engine::RenderSystem>()->lastFrameStats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["instances"] = static_cast<double>(stats.instances);
    state.counters["furUnits"] = scene.piecesShown();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::string(kModels[state.range(0)]) + ", " + window.value()->rendererName());
  }
}
BENCHMARK(BM_FurredRunnerFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One fur unit off and on again (about three pieces, or three groups): only those pieces change.
void BM_FurOneUnitChange(benchmark::State& state) {
  FurredRunner scene(kModels[state.range(0)]);
  if (!scene.fur) {
    state.SkipWithError("the furred runner did not build");
    return;
  }
  const float unit = 1.0f / 45.0f;
  scene.fur->RemoveFur(0.5f, false, false);
  int before = scene.piecesShown();
  scene.fur->RemoveFur(unit, false, false);
  const int changed = before - scene.piecesShown();
  scene.fur->AddFur(unit, false);
  for (auto _ : state) {
    scene.fur->RemoveFur(unit, false, false);
    scene.fur->AddFur(unit, false);
  }
  state.counters["piecesPerUnit"] = changed;
  state.counters["toggles"] = benchmark::Counter(2.0 * changed * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
  state.SetLabel(kModels[state.range(0)]);
}
BENCHMARK(BM_FurOneUnitChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole body bare and full again: every piece changes, for comparison with one unit.
void BM_FurWholeBodyChange(benchmark::State& state) {
  FurredRunner scene(kModels[state.range(0)]);
  if (!scene.fur) {
    state.SkipWithError("the furred runner did not build");
    return;
  }
  for (auto _ : state) {
    scene.fur->RemoveFur(1.0f, false, false);
    scene.fur->AddFur(1.0f, false);
  }
  state.counters["pieces"] = scene.piecesShown();
  state.SetLabel(kModels[state.range(0)]);
}
BENCHMARK(BM_FurWholeBodyChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
