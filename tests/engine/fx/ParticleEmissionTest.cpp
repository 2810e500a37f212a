/*
 * Drives a particle system through a test world and checks how many particles it emits, where they
 * start and how they move, scale and fade. The first fixture silences the system's own emission,
 * so a test gets just the rate or burst it sets, and most tests clear the system before each new
 * case. The second fixture loads systems from prefab files written to a temporary directory and
 * checks both the fields read and the error texts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/ContentLoader.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Random.h"
#include "engine/fx/ParticleSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// A system that emits only what a test asks for, paused at creation.
class Emission : public ::testing::Test {
 protected:
  Emission() {
    // A fixed seed makes the random shapes and directions repeat from run to run.
    Random::SetSeed(11);
    go = w.Make("Effect");
    ps = go->AddComponent<ParticleSystem>();
    ps->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    ps->main.loop = false;
    ps->main.duration = 1;
    // Longer than any run here, so unless a test shortens it no particle expires and the live
    // count equals the number emitted.
    ps->main.startLifetime = 10;
    ps->main.startSpeed = 0;
    ps->emission.rateOverTime = 0;
  }
  /// Emits a burst of `n` at once and simulates a moment.
  void Burst(int n) {
    // Time 0, `n` particles, one cycle. With a single cycle the interval has no effect.
    ps->emission.bursts = {ParticleBurst{0, n, 1, 0.01f}};
    ps->Play(false);
    // Long enough to fire the burst at time 0, yet a particle moves only its velocity times 1e-4.
    // Tests subtract that to get back to the start point.
    ps->Simulate(1e-4f);
  }
  testing_support::TestWorld w;
  GameObject* go;
  ParticleSystem* ps;
};

TEST_F(Emission, RateAndBurstCyclesEmitTheirCounts) {
  struct Case {
    float rate;
    std::vector<ParticleBurst> bursts;
    int count;
  };
  // Counts are for one cycle of 1 s: rate 10 gives 10, three bursts of 5 give 15, and rate 5 plus
  // one burst of 7 gives 12.
  const std::vector<Case> cases = {
      {10, {}, 10},
      {25, {}, 25},
      {0, {{0, 5, 3, 0.2f}}, 15},
      {0, {{0.9f, 4, 0, 0.05f}}, 12},  // repeats until the cycle ends: 0.9, 0.95, 1.0
      {5, {{0.5f, 7, 1, 0.01f}}, 12}};
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Clears the previous case's particles, which live for 10 s and would otherwise be counted
    // again.
    ps->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    ps->emission.rateOverTime = cases[i].rate;
    ps->emission.bursts = cases[i].bursts;
    ps->Play(false);
    // Runs past the 1 s duration, so a system that does not loop must have stopped emitting while
    // its particles are still alive.
    w.RunFor(1.5f);
    EXPECT_EQ(ps->particleCount(), cases[i].count) << "case " << i;
    EXPECT_FALSE(ps->isEmitting()) << "case " << i;
  }
}

TEST_F(Emission, MaxParticlesCapsTheLiveCount) {
  ps->main.maxParticles = 8;
  Burst(20);
  EXPECT_EQ(ps->particleCount(), 8);
}

TEST_F(Emission, ShapesPlaceAndAimTheParticles) {
  // A speed above zero is needed to read a particle's direction from its velocity.
  ps->main.startSpeed = 3;
  struct Case {
    const char* name;
    ParticleShapeType type;
    float radius, angle, thickness;
  };
  for (const Case& c : {Case{"point", ParticleShapeType::Point, 1, 0, 1},
                        Case{"sphere volume", ParticleShapeType::Sphere, 2, 0, 1},
                        Case{"sphere surface", ParticleShapeType::Sphere, 2, 0, 0},
                        Case{"cone", ParticleShapeType::Cone, 0.5f, 30, 1},
                        Case{"cone rim", ParticleShapeType::Cone, 0.5f, 30, 0}}) {
    SCOPED_TRACE(c.name);
    ps->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    ps->shape.shapeType = c.type;
    ps->shape.radius = c.radius;
    ps->shape.angle = c.angle;
    ps->shape.radiusThickness = c.thickness;
    Burst(200);
    // An assertion, because the mean below divides by 200. On failure it leaves the whole test, so
    // later shapes are not checked.
    ASSERT_EQ(ps->particleCount(), 200);
    Vec3 meanDir(0);
    for (const Particle& p : ps->particles()) {
      // Takes back the one simulated step, 0.0003 units at speed 3.
      const Vec3 start = p.position - p.velocity * 1e-4f;
      EXPECT_NEAR(glm::length(p.velocity), 3, 1e-3f);
      const Vec3 dir = p.velocity / 3.0f;
      meanDir += dir;
      switch (c.type) {
        case ParticleShapeType::Point:
          EXPECT_NEAR(glm::length(start), 0, 1e-4f);
          break;
        case ParticleShapeType::Sphere:
          EXPECT_LE(glm::length(start), c.radius + 1e-3f);
          // Thickness 0 puts every start on the surface, while 1 lets them fill the volume and
          // leaves only the upper bound to check.
          if (c.thickness == 0) {
            EXPECT_NEAR(glm::length(start), c.radius, 1e-3f);
          }
          EXPECT_GT(glm::dot(dir, math::Normalize(start)), 0.999f) << "flies straight out";
          break;
        case ParticleShapeType::Cone:
          // The cone starts from a flat disc at z = 0 and opens along +Z.
          EXPECT_NEAR(start.z, 0, 1e-4f);
          EXPECT_LE(glm::length(start), c.radius + 1e-4f);
          if (c.thickness == 0) {
            EXPECT_NEAR(glm::length(start), c.radius, 1e-4f);
          }
          EXPECT_LE(math::Angle(dir, math::kForward), c.angle + 0.01f);
          // From the rim a particle leaves at the full cone angle; from inside the disc it may
          // leave at a smaller one.
          if (c.thickness == 0) {
            EXPECT_NEAR(math::Angle(dir, math::kForward), c.angle, 0.01f);
          }
          break;
      }
    }
    meanDir /= 200.0f;
    if (c.type == ParticleShapeType::Cone) {
      // A direction within 30 degrees of +Z has z of at least cos 30 = 0.866, so the mean must be
      // above 0.8.
      EXPECT_GT(meanDir.z, 0.8f);
    } else {
      // Opposite directions cancel out: the mean of 200 random unit vectors has a length of about
      // 1/sqrt(200) = 0.07.
      EXPECT_LT(glm::length(meanDir), 0.2f) << "every direction alike";
    }
  }
}

TEST_F(Emission, GravityPullsDownInWorldSpaceWhateverTheRotation) {
  ps->main.gravityModifier = 1;
  ps->shape.shapeType = ParticleShapeType::Point;
  go->transform().SetLocalRotation(math::Euler(Vec3(0, 0, 90)));  // local +Y points along world -X
  for (ParticleSimulationSpace space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
    ps->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    ps->main.simulationSpace = space;
    Burst(1);
    w.RunFor(1.0f);
    // Converts from either simulation space, so the same expected values serve both rounds.
    // Gravity applied along the rotated local axis would show up in x instead of y.
    Vec3 p = ps->WorldPosition(ps->particles().front());
    EXPECT_NEAR(p.x, 0, 1e-3f);
    // The exact fall is 4.905. Sixty steps can add about 9.81 / 120 = 0.08, which the tolerance
    // allows for.
    EXPECT_NEAR(p.y, -4.9f, 0.1f);  // ½ g t² with frame-sized steps
  }
}

TEST_F(Emission, LocalParticlesFollowTheEmitterWorldParticlesStayBehind) {
  ps->shape.shapeType = ParticleShapeType::Point;
  for (ParticleSimulationSpace space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
    // Undoes the move made by the previous round.
    go->transform().SetPosition(Vec3(0));
    ps->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    ps->main.simulationSpace = space;
    // Emits at the origin before the emitter moves. The start speed is 0, so any change in x comes
    // from the emitter.
    Burst(1);
    go->transform().SetPosition(Vec3(5, 0, 0));
    w.Step();
    EXPECT_NEAR(ps->WorldPosition(ps->particles().front()).x, space == ParticleSimulationSpace::World ? 0 : 5,
                1e-4f);
  }
}

TEST_F(Emission, ScalingModeChoosesWhichScaleShrinksTheEffect) {
  GameObject* parent = w.Make("Parent");
  // With a parent scale of 4 and an own scale of 0.5, the combined scale is 2, so the three modes
  // give different results.
  parent->transform().SetLocalScale(Vec3(4));
  go->transform().SetParent(&parent->transform(), false);
  go->transform().SetLocalScale(Vec3(0.5f));
  ps->main.startSize = 2;
  ps->main.startSpeed = 1;
  ps->main.simulationSpace = ParticleSimulationSpace::World;
  ps->shape.shapeType = ParticleShapeType::Sphere;
  ps->shape.radius = 1;
  // Starts lie on the surface, so the distance from the centre is the scaled radius itself.
  ps->shape.radiusThickness = 0;
  struct Case {
    ParticleScalingMode mode;
    float size, speed, radius;
  };
  // Local applies 0.5 to size, speed and radius: 2 becomes 1, and 1 becomes 0.5. Hierarchy applies
  // 2 to all three. Shape applies 2 to the radius alone and leaves size 2 and speed 1.
  for (const Case& c :
       {Case{ParticleScalingMode::Local, 1, 0.5f, 0.5f}, Case{ParticleScalingMode::Hierarchy, 4, 2, 2},
        Case{ParticleScalingMode::Shape, 2, 1, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    ps->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
    ps->main.scalingMode = c.mode;
    Burst(20);
    for (const Particle& p : ps->particles()) {
      EXPECT_NEAR(p.size, c.size, 1e-4f);
      EXPECT_NEAR(glm::length(p.velocity), c.speed, 1e-3f);
      EXPECT_NEAR(glm::length(p.position - p.velocity * 1e-4f), c.radius, 1e-3f);
    }
  }
}

TEST_F(Emission, ColourOverLifetimeMultipliesTheStartColour) {
  ps->main.startLifetime = 1;
  ps->main.startColor = Color{1, 0.5f, 0, 1};
  ps->colorOverLifetime.enabled = true;
  // White that fades from opaque to clear, so only alpha may change: halfway through the 1 s life
  // it is 0.5.
  ps->colorOverLifetime.color.keys = {{0, Color{1, 1, 1, 1}}, {1, Color{1, 1, 1, 0}}};
  Burst(1);
  w.RunFor(0.5f);
  const Color c = ps->particles().front().color;
  EXPECT_FLOAT_EQ(c.r, 1);
  EXPECT_FLOAT_EQ(c.g, 0.5f);
  // One frame is 1/60 = 0.017 of the lifetime, so the tolerance covers being a frame off.
  EXPECT_NEAR(c.a, 0.5f, 0.02f);
}

TEST_F(Emission, PlayWithChildrenReachesEveryParticleSystemBelow) {
  GameObject* child = w.Make("Sparks", go);
  GameObject* grandchild = w.Make("Smoke", child);
  auto* a = child->AddComponent<ParticleSystem>();
  auto* b = grandchild->AddComponent<ParticleSystem>();
  // Stops them first, so that a later isPlaying can only come from the parent's Play.
  for (ParticleSystem* s : {a, b}) s->Stop(false, ParticleStopBehavior::StopEmittingAndClear);
  ps->Play(false);
  EXPECT_FALSE(a->isPlaying());
  // Without the argument the call includes children, down to the grandchild.
  ps->Play();
  EXPECT_TRUE(a->isPlaying());
  EXPECT_TRUE(b->isPlaying());
  w.RunFor(0.5f);
  ps->Play();  // already playing: goes on, no restart
  EXPECT_NEAR(b->time(), 0.5f, 1e-3f);
  // By default Stop ends emission but leaves live particles, so the system counts as stopped only
  // after Clear removes them.
  ps->Stop();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FALSE(b->isPlaying());
  EXPECT_GT(b->particleCount(), 0);
  ps->Clear();
  EXPECT_EQ(b->particleCount(), 0);
  EXPECT_TRUE(b->isStopped());
}

TEST_F(Emission, PauseFreezesAndPlayResumes) {
  ps->emission.rateOverTime = 10;
  ps->Play();
  w.RunFor(0.3f);
  ps->Pause();
  const int n = ps->particleCount();
  const float t = ps->time();
  w.RunFor(0.5f);
  EXPECT_TRUE(ps->isPaused());
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), n);
  EXPECT_FLOAT_EQ(ps->time(), t);
  // Must go on from the frozen time; a restart would give 0.2 instead of t + 0.2.
  ps->Play();
  w.RunFor(0.2f);
  EXPECT_NEAR(ps->time(), t + 0.2f, 1e-3f);
}

class ParticlePrefab : public ::testing::Test {
 protected:
  // The loaders must be installed before the first LoadAs, which needs them to read a prefab.
  ParticlePrefab() { InstallContentLoaders(w.world(), catalogue); }
  // Members are built in this order: the catalogue takes its path from the directory, so the
  // directory has to come first.
  testing_support::TempDir dir;
  AssetCatalogue catalogue{dir.path()};
  testing_support::TestWorld w;
};

TEST_F(ParticlePrefab, ModulesReadFromPrefabFields) {
  // A two-number lifetime is a random range, and the last two hex digits of the colour are its
  // alpha. Colour keys may leave alpha out.
  dir.Write("fx.prefab", R"({"name": "Fx", "components": [{"type": "ParticleSystem", "fields": {
      "main": {"duration": 2, "loop": false, "startLifetime": [0.5, 1], "startColor": "#FF000080",
               "simulationSpace": "World", "scalingMode": "Hierarchy", "stopAction": "Callback"},
      "emission": {"rateOverTime": 0, "bursts": [{"time": 0.5, "count": 12}]},
      "shape": {"shapeType": "Sphere", "radius": 0.25},
      "colorOverLifetime": {"enabled": true, "color": [{"time": 0, "color": [1, 1, 1]}, {"time": 1, "color": [1, 1, 1, 0]}]}}}]})");
  auto prefab = catalogue.LoadAs<PrefabAsset>("fx.prefab");
  ASSERT_TRUE(prefab) << prefab.error();
  auto* ps = w->Instantiate(*prefab.value()->root())->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_FLOAT_EQ(ps->main.duration, 2);
  EXPECT_FALSE(ps->main.loop);
  EXPECT_EQ(ps->main.startLifetime, RandomRange(0.5f, 1));
  // Hex 80 is 128 out of 255.
  EXPECT_FLOAT_EQ(ps->main.startColor.a, 128 / 255.0f);
  EXPECT_EQ(ps->main.simulationSpace, ParticleSimulationSpace::World);
  EXPECT_EQ(ps->main.stopAction, ParticleStopAction::Callback);
  EXPECT_FLOAT_EQ(ps->main.startSpeed.min, 5) << "fields left out keep their defaults";
  EXPECT_EQ(ps->shape.shapeType, ParticleShapeType::Sphere);
  ASSERT_EQ(ps->colorOverLifetime.color.keys.size(), 2u);
  // The burst fires at 0.5 s and the shortest lifetime is 0.5 s, so at 0.6 s all 12 particles are
  // still alive.
  w.RunFor(0.6f);
  EXPECT_EQ(ps->particleCount(), 12);
}

TEST_F(ParticlePrefab, BadModuleFieldsGiveLocatedErrors) {
  struct Case {
    const char* fields;
    const char* message;
  };
  // Each message is matched as a part of the full error, so a row can name just the innermost
  // field or list element and the reason.
  for (const Case& c :
       {Case{R"({"main": {"loop": 1}})", "field 'main': field 'loop': expected true or false"},
        Case{R"({"main": {"startSize": [1]}})", "field 'startSize': expected a number or [min, max]"},
        Case{R"({"shape": {"shapeType": "donut"}})", "field 'shapeType': unknown value \"donut\""},
        Case{R"({"emission": {"bursts": [{"time": 0, "cnt": 3}]}})", "element 0: unknown field 'cnt'"},
        Case{R"({"colorOverLifetime": {"color": [{"time": 2, "color": [1, 1, 1]}]}})",
             "key 0: time must be between 0 and 1"}}) {
    // Every round writes to the same path, so a failed load must not be remembered, or later rows
    // would get the first row's error.
    dir.Write("bad.prefab",
              std::string(R"({"name": "Fx", "components": [{"type": "ParticleSystem", "fields": )") +
                  c.fields + "}]}");
    auto prefab = catalogue.LoadAs<PrefabAsset>("bad.prefab");
    // Stops the test if a bad prefab loads, since there would be no error text to examine.
    ASSERT_FALSE(prefab) << c.fields;
    EXPECT_NE(prefab.error().find("bad.prefab"), std::string::npos) << prefab.error();
    EXPECT_NE(prefab.error().find(c.message), std::string::npos) << prefab.error();
  }
}

}  // namespace
