// Cost of one physics step with 300 dynamic bodies on a long track of 2,000 static colliders, of
// 1,000 ground-probe ray casts against that track, and of building and tearing the track down.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

// Track pieces: floor tiles 4 wide and 2 long, every fourth one flanked by two wall posts and a
// trigger gate, until there are 2,000 static colliders (about 1,400 units of track).
struct Track {
  World world;
  PhysicsSystem* physics = nullptr;
  std::vector<Rigidbody*> bodies;
  float length = 0;

  Track() {
    auto system = std::make_shared<PhysicsSystem>(world);
    physics = system.get();
    world.AddSystem(system);
    int statics = 0;
    for (int i = 0; statics < 2000; ++i) {
      float z = i * 2.0f;
      auto* tile = world.CreateGameObject("tile");
      tile->transform().SetPosition(Vec3(0, -0.5f, z));
      tile->AddComponent<BoxCollider>()->size = Vec3(4, 1, 2);
      ++statics;
      if (i % 4 == 0 && statics + 3 <= 2000) {
        for (float x : {-2.2f, 2.2f}) {
          auto* post = world.CreateGameObject("post");
          post->transform().SetPosition(Vec3(x, 0.5f, z));
          post->AddComponent<BoxCollider>()->size = Vec3(0.4f, 1, 0.4f);
        }
        auto* gate = world.CreateGameObject("gate");
        gate->transform().SetPosition(Vec3(0, 1, z));
        auto* box = gate->AddComponent<BoxCollider>();
        box->size = Vec3(4, 2, 0.5f);
        box->isTrigger = true;
        statics += 3;
      }
      length = z;
    }
    // 300 bodies: runner-like capsules moving forward and boxes and spheres resting and tumbling.
    for (int i = 0; i < 300; ++i) {
      auto* go = world.CreateGameObject("body");
      go->transform().SetPosition(
          Vec3(-1.2f + (i % 3) * 1.2f, 1 + (i % 2) * 0.5f, 1 + (i / 3) * (length / 100)));
      switch (i % 3) {
        case 0: {
          auto* c = go->AddComponent<CapsuleCollider>();
          c->radius = 0.4f;
          c->height = 1.6f;
          break;
        }
        case 1:
          go->AddComponent<BoxCollider>()->size = Vec3(0.6f, 0.6f, 0.6f);
          break;
        default:
          go->AddComponent<SphereCollider>()->radius = 0.35f;
          break;
      }
      auto* rb = go->AddComponent<Rigidbody>();
      if (i % 3 == 0) rb->constraints = RigidbodyConstraints::FreezeRotation;
      bodies.push_back(rb);
    }
    physics->OnFixedStep(0.02f);
  }
};

void BM_PhysicsStep300BodiesOn2000Statics(benchmark::State& state) {
  Track track;
  // Let everything settle onto the track first.
  for (int i = 0; i < 50; ++i) track.physics->OnFixedStep(0.02f);
  for (auto _ : state) {
    for (std::size_t i = 0; i < track.bodies.size(); i += 3) {
      Vec3 v = track.bodies[i]->velocity();
      track.bodies[i]->SetVelocity(Vec3(0, v.y, 5));
    }
    track.physics->OnFixedStep(0.02f);
  }
  state.counters["bodies"] = static_cast<double>(track.bodies.size());
}
BENCHMARK(BM_PhysicsStep300BodiesOn2000Statics)->Unit(benchmark::kMicrosecond);

void BM_1000GroundProbeRays(benchmark::State& state) {
  Track track;
  int groundHits = 0;
  for (auto _ : state) {
    groundHits = 0;
    for (int i = 0; i < 1000; ++i) {
      Vec3 from(-1.5f + (i % 7) * 0.5f, 1, (i * track.length) / 1000);
      RaycastHit hit;
      if (Physics::Raycast(from, Vec3(0, -1, 0), &hit, 1.2f, Physics::kAllLayers,
                           QueryTriggerInteraction::Ignore)) {
        ++groundHits;
      }
    }
    benchmark::DoNotOptimize(groundHits);
  }
  state.counters["hits"] = groundHits;
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_1000GroundProbeRays)->Unit(benchmark::kMicrosecond);

}  // namespace
// A level swap: the whole track and its bodies built, simulated once, then destroyed.
void BM_BuildStepAndDestroyTrack(benchmark::State& state) {
  for (auto _ : state) {
    Track track;
    std::vector<Ref<GameObject>> roots;
    track.world.VisitObjects([&](GameObject& go) { roots.emplace_back(&go); });
    for (auto& r : roots) track.world.Destroy(r.get());
    track.world.StepFrame(0.02f);
    benchmark::DoNotOptimize(track.length);
  }
}
BENCHMARK(BM_BuildStepAndDestroyTrack)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
