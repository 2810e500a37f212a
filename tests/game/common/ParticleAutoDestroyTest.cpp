/*
 * Checks when ParticleAutoDestroy removes its object: after its own duration for a looping or
 * absent particle system, and after the last particle for a system that ends. Each table case
 * builds one object, runs the world to a time when the object must still exist, then to a time
 * when it must be gone. A separate test stops a long system by hand.
 */
#include <gtest/gtest.h>

#include "engine/fx/ParticleSystem.h"
#include "game/common/ParticleAutoDestroy.h"
#include "tests/support/TestWorld.h"

using game::ParticleAutoDestroy;
using testing_support::LogCapture;
using testing_support::TestWorld;

namespace {

struct EffectCase {
  const char* name;
  bool hasParticles;
  bool loop;
  float cycle;     // emission cycle of the system
  float lifetime;  // of each particle
  float duration;  // ParticleAutoDestroy.duration
  float aliveAt;   // still there
  float goneAt;    // destroyed by then
};

std::ostream& operator<<(std::ostream& os, const EffectCase& c) { return os << c.name; }

class ParticleEffects : public ::testing::TestWithParam<EffectCase> {};

TEST_P(ParticleEffects, ObjectGoesWhenItsSystemIsDone) {
  const EffectCase& c = GetParam();
  TestWorld w;
  LogCapture log;
  engine::GameObject* go = w.Make("fx");
  if (c.hasParticles) {
    go->AddComponent<engine::ParticleSystem>([&c](engine::ParticleSystem& ps) {
      ps.main.loop = c.loop;
      ps.main.duration = c.cycle;
      ps.main.startLifetime = engine::RandomRange(c.lifetime);
      ps.emission.rateOverTime = 20;
    });
  }
  go->AddComponent<ParticleAutoDestroy>([&c](ParticleAutoDestroy& d) { d.duration = c.duration; });
  // The object is destroyed during the run, so its state is read through a Ref; the raw pointer
  // must not be used after that.
  engine::Ref<engine::GameObject> ref(go);
  w.RunFor(c.aliveAt);
  EXPECT_TRUE(ref.alive());
  // RunFor counts from the current time, so only the difference is run: the looping case runs 0.9
  // s, then another 0.2 s to reach 1.1 s.
  w.RunFor(c.goneAt - c.aliveAt);
  EXPECT_FALSE(ref);
  // The error must appear when the system is absent and must not appear when there is one.
  EXPECT_EQ(log.HasError("has no particle system"), !c.hasParticles);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParticleEffects,
    ::testing::Values(
        // A looping system never stops by itself: it gets `duration`.
        EffectCase{"LoopingGetsItsDuration", true, true, 0.2f, 0.1f, 1.0f, 0.9f, 1.1f},
        // A one-shot system goes when its last particle dies (0.5 s cycle + 0.3 s life), not at `duration`.
        EffectCase{"OneShotGoesWhenStopped", true, false, 0.5f, 0.3f, 5.0f, 0.7f, 0.95f},
        EffectCase{"OneShotOutlivesAShortDuration", true, false, 0.5f, 0.3f, 0.1f, 0.7f, 0.95f},
        EffectCase{"WithoutASystemItTimesOut", false, false, 0, 0, 0.5f, 0.45f, 0.55f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParticleEffects, StoppingEarlyDestroysOnceTheParticlesAreGone) {
  TestWorld w;
  engine::GameObject* go = w.Make("fx");
  auto* ps = go->AddComponent<engine::ParticleSystem>([](engine::ParticleSystem& s) {
    s.main.loop = false;
    s.main.duration = 10;
    s.main.startLifetime = engine::RandomRange(0.2f);
  });
  go->AddComponent<ParticleAutoDestroy>();
  engine::Ref<engine::GameObject> ref(go);
  w.RunFor(0.5f);
  ps->Stop();
  // The emission cycle would last 10 s, so only Stop can end it this early. Particles live 0.2 s:
  // 0.1 s after the stop the newest are still alive, and 0.3 s after it they have all died.
  w.RunFor(0.1f);
  EXPECT_TRUE(ref.alive());
  w.RunFor(0.2f);
  EXPECT_FALSE(ref);
}

}  // namespace
