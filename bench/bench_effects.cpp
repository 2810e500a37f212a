// Per-frame cost of the animator, particle systems and the headless audio device.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/AnimationLoaders.h"
#include "engine/anim/Animator.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/audio/AudioSource.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/runtime/DefaultSystems.h"

namespace {

// Clip curves and scene objects both use the names bone0 to bone19, so both loops must run to this
// same count.
constexpr int kBones = 20;

// A scratch content folder holding two 20-bone clips blended by "Blend" and an upper-body clip.
std::filesystem::path WriteRig() {
  // The folder name is fixed, so each call writes over the files of the one before instead of
  // leaving new folders behind.
  auto dir = std::filesystem::temp_directory_path() / "furrun-bench-anim";
  std::filesystem::create_directories(dir / "anim");
  auto clip = [&](const std::string& name, float amplitude, int bones) {
    std::string curves;
    for (int b = 0; b < bones; ++b) {
      std::string keys;
      // Eleven keys cover 0 to 1 second. With amplitude 20, bone 0 starts at x 0 and z 20. The
      // bone number shifts the x wave by one radian per bone, so the bones do not move alike, and
      // 6.28 is close to a full turn, so the last key nearly meets the first when the clip loops.
      for (int k = 0; k <= 10; ++k) {
        float t = k * 0.1f;
        keys += (k ? ", [" : "[") + std::to_string(t) + ", " +
                std::to_string(amplitude * std::sin(t * 6.28f + b)) + ", 0, " +
                std::to_string(amplitude * std::cos(t * 6.28f)) + "]";
      }
      curves += (b ? ", " : "") + std::string(R"({"node": "bone)") + std::to_string(b) +
                R"(", "property": "rotation", "keys": [)" + keys + "]}";
    }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and is
    // complete before the catalogue reads it.
    std::ofstream(dir / ("anim/" + name + ".anim.json"))
        << R"({"loop": true, "events": [{"time": 0.5, "function": "OnStep"}], "curves": [)" << curves << "]}";
  };
  clip("walk", 20, kBones);
  clip("run", 40, kBones);
  // Six bones, matching bone0 to bone5 in the mask of the Upper layer.
  clip("wave", 60, 6);
  // The default Blend of 0.4 lies between the thresholds 0 and 1, so both walk and run contribute
  // to the pose.
  std::ofstream(dir / "anim/rig.controller.json") << R"({
    "parameters": [{"name": "Blend", "type": "float", "default": 0.4}],
    "layers": [{"states": [{"name": "move", "blend": {"parameter": "Blend", "children": [
                  {"threshold": 0, "clip": "anim/walk.anim.json"}, {"threshold": 1, "clip": "anim/run.anim.json"}]}}]},
               {"name": "Upper", "mask": ["bone0", "bone1", "bone2", "bone3", "bone4", "bone5"],
                "states": [{"name": "wave", "clip": "anim/wave.anim.json"}]}]})";
  return dir;
}

void BM_AnimatorFrame(benchmark::State& state) {
  // The files have to exist before the controller is loaded through the catalogue.
  auto dir = WriteRig();
  engine::AssetCatalogue catalogue(dir);
  engine::InstallAnimationLoaders(catalogue);
  auto ctrl = catalogue.LoadAs<engine::AnimatorController>("anim/rig.controller.json");
  if (!ctrl) {
    state.SkipWithError(ctrl.error().c_str());
    return;
  }
  engine::World world;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    engine::GameObject* model = world.CreateGameObject("model");
    engine::Transform* parent = &model->transform();
    // Each bone becomes the parent of the next, which gives one chain 20 deep instead of 20
    // siblings.
    for (int b = 0; b < kBones; ++b)
      parent = &world.CreateGameObject("bone" + std::to_string(b), parent)->transform();
    model->AddComponent<engine::Animator>()->SetController(ctrl.value());
  }
  world.Step();
  for (auto _ : state) world.Step();
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["animators"] = n;
}
BENCHMARK(BM_AnimatorFrame)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_ParticleFrame(benchmark::State& state) {
  engine::World world;
  auto* ps = world.CreateGameObject("fx")->AddComponent<engine::ParticleSystem>();
  const int live = static_cast<int>(state.range(0));
  ps->main.startLifetime = 2;
  ps->main.maxParticles = live;
  ps->main.gravityModifier = 0.5f;
  ps->main.simulationSpace = engine::ParticleSimulationSpace::World;
  // For 1000 particles this emits 500 a second, and each lives 2 seconds, so births and deaths
  // balance at 1000.
  ps->emission.rateOverTime = live / 2.0f;  // steady state: `live` particles
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color.keys = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  // At 60 steps a second this is 2.5 seconds, longer than one lifetime, so timing starts with the
  // system full and particles already expiring.
  for (int i = 0; i < 150; ++i) world.Step();
  for (auto _ : state) world.Step();
  state.counters["particles"] = ps->particleCount();
}
BENCHMARK(BM_ParticleFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_HeadlessAudioFrame(benchmark::State& state) {
  engine::World world;
  engine::InstallDefaultSystems(world);
  const int n = static_cast<int>(state.range(0));
  // One second of mono sound at 44100 samples a second. The peak of 8000 is well inside the 16-bit
  // range.
  std::vector<std::int16_t> pcm(44100);
  for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.06));
  auto clip = engine::AudioClip::Create("tone", 1, 44100, pcm);
  for (int i = 0; i < n; ++i) {
    auto* s = world.CreateGameObject("speaker")->AddComponent<engine::AudioSource>();
    s->clip = clip;
    // Looping keeps the one-second clip sounding however many frames the benchmark runs.
    s->loop = true;
    // Every source gets its own pitch, from 1 for the first to 1.65 for the fourteenth, so they
    // step through the shared clip at different rates.
    s->pitch = 1 + 0.05f * i;
    s->Play();
  }
  for (auto _ : state) world.Step();
  state.counters["sources"] = n;
}
// The run with no sources gives the base cost of a frame with the default systems, to set against
// the run with 14.
BENCHMARK(BM_HeadlessAudioFrame)->Arg(0)->Arg(14)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
