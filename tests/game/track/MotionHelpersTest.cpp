// The small motion helpers: bobbing, following, look points, spinning and particle scaling.
#include <cmath>

#include "engine/core/Time.h"
#include "engine/fx/ParticleSystem.h"
#include "game/runner/track/AutoRotate.h"
#include "game/runner/track/Floating.h"
#include "game/runner/track/Follow.h"
#include "game/runner/track/LookPoint.h"
#include "game/runner/track/ParticleScale.h"
#include "tests/game/track/TrackFixture.h"

namespace tracktest {
namespace {

using engine::Vec3;

// Compares each component separately; a tolerance of 0 demands exact equality, which the tests use
// for things that must not have moved.
void ExpectNear(const Vec3& a, const Vec3& b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

using Helpers = TrackFixture;

// With frequency 2 the amplitude is 2 pi / 2 = pi, the phase gained per second. A physics step of
// 0.02 s adds 0.02 pi, so 100 steps make one full turn of 2 pi.
TEST_F(Helpers, FloatingCompletesOneCyclePerFrequencySecondsFromARandomPhase) {
  engine::GameObject* parent = w.Make("Pickups");
  parent->transform().SetPosition({10, 0, 0});
  std::vector<game::Floating*> floats;
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* go = w.Make("Coin " + std::to_string(i), parent);
    go->transform().SetLocalPosition({0, 1, 2.0f * i});
    floats.push_back(go->AddComponent<game::Floating>([](game::Floating& f) {
      f.offset = {0.5f, 0.25f, 0.1f};
      f.frequency = 2;
      f.playAwake = true;
    }));
  }
  game::Floating& f = *floats[0];
  EXPECT_FLOAT_EQ(f.amplitude, engine::math::kPi);
  EXPECT_NE(floats[0]->tick, floats[1]->tick) << "objects start at random phases";
  EXPECT_NE(floats[1]->tick, floats[2]->tick);
  // Saved now because tick moves on with each physics step.
  float tick0 = f.tick;
  // x follows the cosine while y and z follow the sine, so the path is a loop around the origin
  // that does not pass through it.
  auto expected = [&](float tick) {
    return f.origin + Vec3(std::cos(tick) * 0.5f, std::sin(tick) * 0.25f, std::sin(tick) * 0.1f);
  };
  // Whole physics steps: 2 s is 100 of them, 1 s (half a cycle) is 50.
  double start = w->time().fixedTime;
  w.RunFor(1.0f);
  // Physics steps do not line up with frames, so the number taken is worked out from the fixed
  // clock instead of being assumed to be 50. Rounding removes the floating-point error of the
  // division.
  int steps = static_cast<int>(std::lround((w->time().fixedTime - start) / 0.02));
  ExpectNear(f.transform().localPosition(), expected(tick0 + steps * 0.02f * engine::math::kPi), 1e-4f,
             "local pose");
  w.RunFor(1.0f);
  // Counted from the same start, so this is the total of both runs. Only a multiple of 100 brings
  // the phase back to tick0.
  steps = static_cast<int>(std::lround((w->time().fixedTime - start) / 0.02));
  ASSERT_EQ(steps % 100, 0) << "the test needs whole cycles";
  ExpectNear(f.transform().localPosition(), expected(tick0), 1e-3f, "after one whole cycle");

  f.Stop();
  // Checked before another step: Stop itself puts the object back.
  ExpectNear(f.transform().localPosition(), f.origin, 0, "stop returns to the origin");
  w.Step(10);
  ExpectNear(f.transform().localPosition(), f.origin, 0, "and stays there");
  f.Play();
  w.Step(5);
  // Holds at whatever phase play resumes: with these offsets the object is at least 0.25 from its
  // origin.
  EXPECT_GT(glm::length(f.transform().localPosition() - f.origin), 0.01f) << "play moves it again";
}

// A frequency of 0 is replaced by 1, which avoids dividing by zero and gives an amplitude of 2 pi.
// The phase is still drawn from 0 up to 2 pi, but without playAwake it moves nothing, even with
// offsets of 1.
TEST_F(Helpers, FloatingWithFrequencyZeroTakesOneSecondAndWaitsWhenNotPlayingOnAwake) {
  engine::GameObject* go = w.Make("Buoy");
  go->transform().SetLocalPosition({1, 2, 3});
  auto* f = go->AddComponent<game::Floating>([](game::Floating& fl) {
    fl.offset = {1, 1, 1};
    fl.frequency = 0;
  });
  EXPECT_FLOAT_EQ(f->frequency, 1);
  EXPECT_FLOAT_EQ(f->amplitude, 2 * engine::math::kPi);
  EXPECT_GE(f->tick, 0);
  EXPECT_LT(f->tick, 2 * engine::math::kPi);
  w.RunFor(0.5f);
  ExpectNear(go->transform().localPosition(), {1, 2, 3}, 0, "not animating");
}

TEST_F(Helpers, FollowKeepsItsOffsetFromTheTargetEachPhysicsStep) {
  engine::GameObject* target = w.Make("Runner");
  target->transform().SetPosition({1, 0, 5});
  auto* follow = w.Make("Shadow")->AddComponent<game::Follow>([](game::Follow& f) {
    f.offset = {0, 0.1f, -1};
  });
  w.Step(3);
  ExpectNear(follow->transform().position(), {0, 0, 0}, 0, "no target: stays");
  follow->SetTarget(&target->transform());
  EXPECT_EQ(follow->Target(), &target->transform());
  ExpectNear(follow->targetPos, {1, 0, 5}, 0, "setting the target stores its position");
  // Moved after SetTarget, so the result has to come from the current position: {2, 1, 9} plus the
  // offset is {2, 1.1, 8}, while the stored one would give {1, 0.1, 4}.
  target->transform().SetPosition({2, 1, 9});
  // Two frames last 0.033 s, long enough to contain a physics step of 0.02 s.
  w.Step(2);
  ExpectNear(follow->transform().position(), {2, 1.1f, 8}, 1e-5f, "target + offset");
  follow->SetTarget(nullptr);
  target->transform().SetPosition({5, 5, 5});
  w.Step(2);
  ExpectNear(follow->transform().position(), {2, 1.1f, 8}, 1e-5f, "let go");
}

// With the target at {2, 0, 4} the look point goes to {0.5, 0, 4}: its own height of 3 is dropped
// and only its x is kept.
TEST_F(Helpers, LookPointFollowsAlongTheTrackButNotSideways) {
  engine::GameObject* target = w.Make("Runner");
  auto* look = w.Make("LookAt")->AddComponent<game::LookPoint>();
  look->transform().SetPosition({0.5f, 3, -2});
  w.Step(2);
  ExpectNear(look->transform().position(), {0.5f, 3, -2}, 0, "no target: stays");
  look->followTarget = &target->transform();
  for (Vec3 p : {Vec3(2, 0, 4), Vec3(-1.5f, 0.5f, 12)}) {
    target->transform().SetPosition(p);
    w.Step(2);
    ExpectNear(look->transform().position(), {0.5f, p.y, p.z}, 1e-5f, "own x, target y and z");
  }
}

// Multiplying the turn on the right applies it in the object's own frame, on the left in the
// world's. The tilt is needed because without it both products are equal; with it they lie 120
// degrees apart.
TEST_F(Helpers, AutoRotateTurnsAboutItsOwnAxes) {
  engine::Quat tilt = engine::math::Euler({90, 0, 0});  // lying down: its own up is not the world's
  engine::GameObject* go = w.Make("Coin");
  go->transform().SetLocalRotation(tilt);
  go->AddComponent<game::AutoRotate>([](game::AutoRotate& r) { r.rotataSpeed = {0, 90, 0}; });
  w.RunFor(1.0f);
  engine::Quat own = tilt * engine::math::AngleAxis(90, {0, 1, 0});
  engine::Quat world = engine::math::AngleAxis(90, {0, 1, 0}) * tilt;
  // Half a degree is less than the 1.5 degrees that a single 1/60 s adds at this speed.
  EXPECT_NEAR(engine::math::Angle(go->transform().localRotation(), own), 0, 0.5f);
  EXPECT_GT(engine::math::Angle(go->transform().localRotation(), world), 45) << "not about the world's axes";
}

TEST_F(Helpers, ParticleScaleSizesEveryParticleSystemBelowIt) {
  engine::GameObject* root = w.Make("Confetti");
  engine::GameObject* a = w.Make("Burst", root);
  engine::GameObject* b = w.Make("Sparks", a);
  // Inactive, to show that the search below the root does not skip such objects.
  b->SetActive(false);
  for (auto* go : {a, b}) {
    go->AddComponent<engine::ParticleSystem>([](engine::ParticleSystem& ps) {
      ps.main.scalingMode = engine::ParticleScalingMode::Hierarchy;
      ps.main.playOnAwake = false;
    });
  }
  root->AddComponent<game::ParticleScale>([](game::ParticleScale& s) { s.psScaleFloat = 0.3f; });
  w.Step();
  for (auto* go : {a, b}) {
    EXPECT_EQ(go->GetComponent<engine::ParticleSystem>()->main.scalingMode,
              engine::ParticleScalingMode::Local);
    // Each object gets 0.3 as its own local scale. Sparks sits under Burst, so scales multiplied
    // down the hierarchy would leave it at 0.09; the switch to Local goes with this.
    ExpectNear(go->transform().localScale(), Vec3(0.3f), 0, go->name());
  }
  EXPECT_FLOAT_EQ(w.Make("Other")->AddComponent<game::ParticleScale>()->psScaleFloat, 0.5f) << "default";
}

}  // namespace
}  // namespace tracktest
