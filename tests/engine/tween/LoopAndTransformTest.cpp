// Loops, relative values and the transform shortcuts (moves, spins, scale, look-at, From).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Rotations are compared by the angle between them, not by component, because q and -q are the
// same rotation and a full turn can end on either.
float AngleBetween(const Quat& a, const Quat& b) { return math::Angle(a, b); }

TEST(TweenLoops, YoyoForeverGoesBackAndForthAndNeverCompletes) {
  TestWorld w;
  Transform& t = w.Make("finger")->transform();
  int steps = 0, completes = 0;
  // A loop count of -1 has no end, and each leg, forward or back, counts as one loop for
  // OnStepComplete.
  Tween tw = tween::LocalMoveX(t, 1.0f, 0.5f)
                 .SetEase(Ease::Linear)
                 .SetLoops(-1, LoopType::Yoyo)
                 .OnStepComplete([&] { ++steps; })
                 .OnComplete([&] { ++completes; });
  const float expected[] = {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 1.0f};  // every 15 frames (0.25 s)
  for (float x : expected) {
    w.Step(15);
    EXPECT_NEAR(t.localPosition().x, x, 1e-4f) << "at " << Time::time();
  }
  // Six checks of 15 frames make 1.5 s, which is three legs of 0.5 s.
  EXPECT_EQ(steps, 3);
  w.RunFor(10);
  EXPECT_TRUE(tw.active());
  EXPECT_TRUE(tw.IsPlaying());
  // Ten more seconds add 20 legs to the 3 already counted.
  EXPECT_EQ(steps, 23);
  EXPECT_EQ(completes, 0);
  // After so many turns the value must still lie within the two ends, with no drift.
  EXPECT_GE(t.localPosition().x, 0);
  EXPECT_LE(t.localPosition().x, 1);
}

TEST(TweenLoops, RestartAndIncrementalLoopsWithACount) {
  TestWorld w;
  Transform& a = w.Make("a")->transform();
  Transform& b = w.Make("b")->transform();
  int aSteps = 0, aCompletes = 0;
  tween::LocalMoveX(a, 2.0f, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(3, LoopType::Restart)
      .OnStepComplete([&] { ++aSteps; })
      .OnComplete([&] { ++aCompletes; });
  tween::LocalMoveX(b, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental);
  // Restart begins the second loop at 0 again, so a is at half of 2. Incremental begins it where
  // the first ended, so b is at 1 + 0.5.
  w.Step(45);  // 0.75 s: half-way through the second loop
  EXPECT_NEAR(a.localPosition().x, 1.0f, 1e-4f);
  EXPECT_NEAR(b.localPosition().x, 1.5f, 1e-4f);
  EXPECT_EQ(aSteps, 1);
  w.Step(45);
  EXPECT_FLOAT_EQ(a.localPosition().x, 2.0f);
  // Three increments of 1, while a ends on the same 2 as after its first loop.
  EXPECT_FLOAT_EQ(b.localPosition().x, 3.0f);
  // The last loop reports a step as well as the completion, so there are three steps and one
  // complete.
  EXPECT_EQ(aSteps, 3);
  EXPECT_EQ(aCompletes, 1);
}

TEST(TweenLoops, LoopingSequencePlaysItsStepsEveryRound) {
  // The hint finger's hold pulse: up to 1.5 in 0.5 s, wait 0.01 s, back to 1 in 0.5 s, wait 0.3 s.
  TestWorld w;
  Transform& finger = w.Make("finger")->transform();
  int rounds = 0, marks = 0;
  // The null owner ties the sequence to no component. The callback sits at the end of the second
  // scale, before the last wait, so it runs at 1.01 s of each round while the round itself ends at
  // 1.31 s.
  Sequence s = tween::NewSequence(nullptr)
                   .Append(tween::Scale(finger, Vec3(1.5f, 1.5f, 0), 0.5f))
                   .AppendInterval(0.01f)
                   .Append(tween::Scale(finger, Vec3(1, 1, 0), 0.5f))
                   .AppendCallback([&] { ++marks; })
                   .AppendInterval(0.3f)
                   .SetLoops(-1)
                   .OnStepComplete([&] { ++rounds; });
  // 0.5 + 0.01 + 0.5 + 0.3: one round only, as endless loops do not count towards the duration.
  EXPECT_FLOAT_EQ(s.Duration(), 1.31f);
  w.Step(30);
  EXPECT_NEAR(finger.localScale().x, 1.5f, 1e-4f);
  w.Step(31);  // 1.0167 s: the second scale has ended
  EXPECT_NEAR(finger.localScale().x, 1.0f, 1e-4f);
  // The mark is already made although the closing wait of the round is still running.
  EXPECT_EQ(marks, 1);
  while (Time::time() < 1.31 * 3 + 0.25) w.Step();
  // The loop above stops just after 4.18 s, which is 0.25 s into round 4. Three rounds ended at
  // 3.93 s, and the fourth mark is not due before 3.93 + 1.01 = 4.94 s.
  EXPECT_EQ(rounds, 3);
  EXPECT_EQ(marks, 3);
  // Every round starts again from the start value it read the first time: 0.25 s into round 4.
  EXPECT_NEAR(finger.localScale().x, 1.0f + 0.5f * EvaluateEase(kDefaultEase, 0.5f), 0.02f);
}

TEST(TweenLoops, YoyoSequenceRunsItsCallbacksOnlyOnTheWayForward) {
  TestWorld w;
  Transform& t = w.Make("thumb")->transform();
  int calls = 0;
  tween::NewSequence(nullptr)
      .Append(tween::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear))
      .AppendCallback([&] { ++calls; })
      .SetLoops(4, LoopType::Yoyo);
  // The callback lies at 0.5 s, exactly on the turn, and must run once there, not again as the way
  // back begins.
  w.Step(45);  // forward, then half-way back
  EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(calls, 1);
  // 120 frames in all make 2 s, or four legs. Legs one and three go forward, hence two calls.
  w.Step(75);
  EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);  // four legs: ends at the start
  EXPECT_EQ(calls, 2);
}

TEST(TweenRelative, RelativeEndsCountFromTheValueAtTheStart) {
  TestWorld w;
  Transform& tip = w.Make("tip")->transform();
  tip.SetLocalPosition(Vec3(0, 3, 0));
  // Floating tip: up by 40 in whole units after a delay; the start is read when the delay is over.
  Tween t = tween::LocalMoveY(tip, 40, 0.5f, true).SetRelative().SetDelay(0.2f);
  // Six frames are 0.1 s, so the 0.2 s delay is still running when the tip is moved.
  w.Step(6);
  tip.SetLocalPosition(Vec3(0, 10, 0));  // moved during the delay
  bool allWhole = true;
  // The rest of the delay takes 6 frames and the move 30, so 40 frames see it through to the end
  // at 10 + 40 = 50. Whole units are checked on every frame because a snap at the end alone would
  // not show otherwise.
  for (int i = 0; i < 40; ++i) {
    w.Step();
    float y = tip.localPosition().y;
    allWhole = allWhole && y == std::round(y);
  }
  EXPECT_TRUE(allWhole);
  EXPECT_FLOAT_EQ(tip.localPosition().y, 50);
  EXPECT_FALSE(t.active());
  // Relative scale and a relative generic tween.
  Transform& s = w.Make("s")->transform();
  s.SetLocalScale(Vec3(2));
  // Each axis adds its own amount, so a 0 leaves y and z at 2. The integer tween below goes from
  // 10 to 10 - 4 = 6 in the same six frames.
  tween::Scale(s, Vec3(1, 0, 0), 0.1f).SetRelative();
  int n = 10;
  tween::To<int>([&] { return n; }, [&](int v) { n = v; }, -4, 0.1f).SetRelative();
  w.Step(6);
  EXPECT_EQ(s.localScale(), Vec3(3, 2, 2));
  EXPECT_EQ(n, 6);
}

TEST(TweenRotate, AdditiveFullTurnsEndWhereTheyBegan) {
  TestWorld w;
  Transform& spin = w.Make("spin")->transform();
  Transform& beyond = w.Make("beyond")->transform();
  Transform& world = w.Make("world")->transform();
  // The pitch tilts the object's own up axis away from the world's, so the local and the world
  // turn give different rotations half-way. That shows in the checks: start * turn is about the
  // object's axis, turn * start about the world's.
  const Quat start = math::Euler(Vec3(10, 20, 0));
  spin.SetLocalRotation(start);
  world.SetRotation(start);
  tween::LocalRotate(spin, Vec3(0, 360, 0), 1.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
  tween::LocalRotate(beyond, Vec3(0, 720, 0), 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  tween::Rotate(world, Vec3(0, 360, 0), 1.0f, RotateMode::WorldAxisAdd).SetEase(Ease::Linear);
  w.Step(30);
  // Half a turn about its own up axis; the double spin is at 360.
  EXPECT_NEAR(AngleBetween(spin.localRotation(), start * math::AngleAxis(180, math::kUp)), 0, 0.05f);
  // 360 degrees looks the same as no motion at all. The check at 0.75 s, where 540 degrees must
  // look like 180, is the one that proves it really spins twice.
  EXPECT_NEAR(AngleBetween(beyond.localRotation(), math::Identity()), 0, 0.05f);
  EXPECT_NEAR(AngleBetween(world.rotation(), math::AngleAxis(180, math::kUp) * start), 0, 0.05f);
  w.Step(15);
  EXPECT_NEAR(AngleBetween(beyond.localRotation(), math::AngleAxis(180, math::kUp)), 0, 0.05f);
  w.Step(15);
  EXPECT_NEAR(AngleBetween(spin.localRotation(), start), 0, 0.05f);
  EXPECT_NEAR(AngleBetween(beyond.localRotation(), math::Identity()), 0, 0.05f);
  EXPECT_NEAR(AngleBetween(world.rotation(), start), 0, 0.05f);
}

TEST(TweenRotate, PatrolHalfTurnsAndPointerSwing) {
  TestWorld w;
  // Patrol: +180 about the vertical added to the local rotation, twice, ends facing as it began.
  Transform& node = w.Make("node")->transform();
  // Both legs use the default ease, so they are checked only at their ends, where the ease makes
  // no difference. The second leg adds to the first: 180 + 180 is a full turn.
  tween::NewSequence(nullptr)
      .Append(tween::LocalRotate(node, Vec3(0, 180, 0), 0.2f, RotateMode::LocalAxisAdd))
      .Append(tween::LocalRotate(node, Vec3(0, 180, 0), 0.2f, RotateMode::LocalAxisAdd));
  w.Step(12);
  EXPECT_NEAR(AngleBetween(node.localRotation(), math::AngleAxis(180, math::kUp)), 0, 0.05f);
  w.Step(12);
  EXPECT_NEAR(AngleBetween(node.localRotation(), math::Identity()), 0, 0.05f);

  // Action selector pointer: +28 in 0.2 s, −56 in 0.4 s, +28 in 0.2 s about z, linear, forever.
  Transform& pointer = w.Make("pointer")->transform();
  // Signed angle from 0, so a swing to the other side reads as -28 even if the Euler angle comes
  // back as 332.
  auto z = [&] { return math::DeltaAngle(0, pointer.localEulerAngles().z); };
  auto swing = [&](float deg, float secs) {
    return tween::LocalRotate(pointer, Vec3(0, 0, deg), secs, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
  };
  // Each leg adds to where the one before ended: 28, then -28, then 0. The sum is zero, so every
  // round starts from the same rotation.
  Sequence s = tween::NewSequence(nullptr)
                   .Append(swing(28, 0.2f))
                   .Append(swing(-56, 0.4f))
                   .Append(swing(28, 0.2f))
                   .SetLoops(-1);
  w.Step(12);
  EXPECT_NEAR(z(), 28, 0.05f);
  w.Step(24);
  EXPECT_NEAR(z(), -28, 0.05f);
  // 12 frames finish the first round and three whole rounds of 48 follow, which must bring the
  // pointer back to 0 without drift.
  w.Step(12 + 48 * 3);
  EXPECT_NEAR(z(), 0, 0.05f);
  // Half of the first leg: 14 of its 28 degrees.
  w.Step(6);
  EXPECT_NEAR(z(), 14, 0.05f);
  // Stop: pause and read; restart: back to the start at once.
  s.Pause();
  w.Step(10);
  EXPECT_NEAR(z(), 14, 0.05f);
  s.Restart();
  // Read without a step in between, so Restart itself has to put the pointer back. It also ends
  // the pause, as the next 12 frames show.
  EXPECT_NEAR(z(), 0, 0.05f);
  w.Step(12);
  EXPECT_NEAR(z(), 28, 0.05f);
}

TEST(TweenRotate, FastTakesTheShortArcAndLookAtFacesThePoint) {
  TestWorld w;
  Transform& t = w.Make("t")->transform();
  t.SetRotation(math::AngleAxis(170, math::kUp));
  tween::Rotate(t, Vec3(0, -170, 0), 1.0f).SetEase(Ease::Linear);  // 20° the short way, across 180
  // Half-way is 180. The long way round, 340 degrees, would be passing through 0 here.
  w.Step(30);
  EXPECT_NEAR(AngleBetween(t.rotation(), math::AngleAxis(180, math::kUp)), 0, 0.05f);
  w.Step(30);
  EXPECT_NEAR(AngleBetween(t.rotation(), math::AngleAxis(-170, math::kUp)), 0, 0.05f);

  Transform& npc = w.Make("npc")->transform();
  npc.SetPosition(Vec3(1, 0, 1));
  // The target differs from the position only in x, by 4, so the final forward is exactly the
  // world's right.
  tween::LookAt(npc, Vec3(5, 0, 1), 0.2f);
  w.Step(12);
  EXPECT_NEAR(math::Angle(npc.forward(), math::kRight), 0, 0.05f);
}

TEST(TweenFrom, FromSetsTheGivenValueAtOnceAndTweensBack) {
  TestWorld w;
  Transform& coin = w.Make("coin")->transform();
  coin.SetLocalScale(Vec3(0.7f));
  // From swaps the ends: the 0 given is applied as the start, and the 0.7 the coin had becomes the
  // value it returns to.
  Tween t = tween::Scale(coin, 0.0f, 0.3f).From();
  EXPECT_EQ(coin.localScale(), Vec3(0));  // before any frame
  w.Step(18);
  EXPECT_NEAR(coin.localScale().x, 0.7f, 1e-5f);
  EXPECT_FALSE(t.active());
}

TEST(TweenValue, ValueTweensAndEveryTweenableType) {
  TestWorld w;
  // Ring fill: an integer from 0 to 360 in 2 s, linear, handed over on every step.
  std::vector<int> angles;
  bool done = false;
  // The type of the two ends selects an integer tween, so the callback gets whole angles.
  tween::Value(0, 360, 2.0f, [&](int a) { angles.push_back(a); }).SetEase(Ease::Linear).OnComplete([&] {
    done = true;
  });
  Vec2 v2(0);
  Vec4 v4(0);
  Color col{0, 0, 0, 0};
  Quat q = math::Identity();
  tween::To<Vec2>([&] { return v2; }, [&](Vec2 v) { v2 = v; }, Vec2(2, 4), 1.0f).SetEase(Ease::Linear);
  tween::To<Vec4>([&] { return v4; }, [&](Vec4 v) { v4 = v; }, Vec4(4), 1.0f).SetEase(Ease::Linear);
  tween::To<Color>([&] { return col; }, [&](Color c) { col = c; }, Color{1, 0.5f, 0, 1}, 1.0f)
      .SetEase(Ease::Linear);
  tween::To<Quat>([&] { return q; }, [&](Quat v) { q = v; }, math::AngleAxis(90, math::kUp), 1.0f)
      .SetEase(Ease::Linear);
  // Half of one second, so each linear value is half-way: y = 2 of 4, g = 0.25 of 0.5, and the
  // rotation 45 of 90 degrees.
  w.Step(30);
  EXPECT_NEAR(v2.y, 2, 1e-4f);
  EXPECT_NEAR(v4.w, 2, 1e-4f);
  EXPECT_NEAR(col.g, 0.25f, 1e-4f);
  EXPECT_NEAR(col.a, 0.5f, 1e-4f);
  EXPECT_NEAR(AngleBetween(q, math::AngleAxis(45, math::kUp)), 0, 0.05f);
  w.Step(90);
  // Asserted, not just expected, because back() on an empty vector is undefined.
  ASSERT_FALSE(angles.empty());
  EXPECT_EQ(angles.back(), 360);
  EXPECT_TRUE(std::is_sorted(angles.begin(), angles.end()));
  // One value arrives per frame, so index 59 is the 60th frame, 1 s into a 2 s fill.
  EXPECT_EQ(angles[59], 180);  // one second in
  EXPECT_TRUE(done);
}

}  // namespace
