// Placing items in a sequence (append, join, insert, prepend, intervals, nesting) and playing them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Records the scaled time at which each named callback ran.
struct Clock {
  // Kept in the order the callbacks ran, with one entry per run, so a looping sequence can add the
  // same name several times.
  std::vector<std::pair<std::string, double>> marks;
  std::function<void()> Mark(std::string name) {
    // The name is copied into the callback but the clock is held by pointer, so it must stay in
    // place for as long as the sequence can run.
    return [this, name] { marks.emplace_back(name, Time::time()); };
  }
  // Gives the first run only. A callback that never ran gives -1, which fails the time checks.
  double At(const std::string& name) const {
    for (auto& [n, t] : marks) {
      if (n == name) return t;
    }
    return -1;
  }
};

TEST(SequencePlacement, ItemsLandWhereTheyArePlaced) {
  TestWorld w;
  Transform& a = w.Make("a")->transform();
  Transform& b = w.Make("b")->transform();
  Clock clock;
  auto move = [&](Transform& t, float x, float secs, const char* name) {
    return tween::LocalMoveX(t, x, secs)
        .SetEase(Ease::Linear)
        .OnStart(clock.Mark(std::string(name) + " start"));
  };
  // The calls build on each other, so their order matters. The insert at 1.0 stretches the
  // sequence from 0.75 to 1.5, and the two prepends shift everything placed before them by 1.0 in
  // all, giving 2.5. The insert at 0.6 thus runs at 1.6.
  Sequence s = tween::NewSequence(nullptr)
                   .Append(move(a, 1, 0.5f, "a"))                 // 0.0 - 0.5
                   .Join(move(b, 1, 0.25f, "b"))                  // 0.0 - 0.25
                   .AppendInterval(0.25f)                         // to 0.75
                   .Insert(1.0f, move(a, 2, 0.5f, "a2"))          // 1.0 - 1.5
                   .InsertCallback(0.6f, clock.Mark("inserted"))  // 0.6
                   .Prepend(move(b, -1, 0.5f, "b0"))              // everything moves 0.5 later
                   .PrependInterval(0.5f)                         // and another 0.5
                   .JoinCallback(clock.Mark("joined"));           // with the prepended move: 0.5
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
  // 160 frames are about 2.67 s, a little more than the 2.5 s needed.
  w.Step(160);
  auto near = [&](const std::string& name, double t) {
    // A callback runs on the first frame at or after its time, so it may be up to one frame late
    // but not early.
    EXPECT_NEAR(clock.At(name), t, 1.0 / 60 + 1e-6) << name;
    EXPECT_GE(clock.At(name), t - 1e-6) << name << " ran early";
  };
  near("b0 start", 0.5);
  near("joined", 0.5);
  near("a start", 1.0);
  near("b start", 1.0);
  near("inserted", 1.6);
  near("a2 start", 2.0);
  EXPECT_FLOAT_EQ(a.localPosition().x, 2);
  EXPECT_FLOAT_EQ(b.localPosition().x, 1);
  EXPECT_FALSE(s.active());
}

TEST(SequencePlacement, NestedSequencesDelaysAndIncrementalLoops) {
  TestWorld w;
  Transform& t = w.Make("t")->transform();
  Clock clock;
  Sequence inner = tween::NewSequence(nullptr)
                       .AppendCallback(clock.Mark("inner"))
                       .Append(tween::LocalMoveX(t, 1, 0.25f).SetRelative().SetEase(Ease::Linear))
                       .SetDelay(0.25f);
  Sequence outer = tween::NewSequence(nullptr)
                       .Append(inner)
                       .AppendCallback(clock.Mark("after inner"))
                       .SetLoops(3, LoopType::Incremental)
                       .SetDelay(0.5f)
                       .OnComplete(clock.Mark("done"));
  // A sequence's own delay is not in its duration, nor are its loops: inner is just its 0.25 s
  // move, and outer is one round of 0.25 delay + 0.25 move.
  EXPECT_FLOAT_EQ(inner.Duration(), 0.25f);
  EXPECT_FLOAT_EQ(outer.Duration(), 0.5f);  // the nested delay is part of its place
  w.Step(60);
  EXPECT_NEAR(clock.At("inner"), 0.75, 1e-6);  // outer delay 0.5 + inner delay 0.25
  EXPECT_NEAR(clock.At("after inner"), 1.0, 1e-6);
  EXPECT_NEAR(t.localPosition().x, 1.0f, 1e-5f);
  // The delay of 0.5 and three rounds of 0.5 end at 2.0 s.
  w.Step(60);
  EXPECT_NEAR(clock.At("done"), 2.0, 1e-6);
  EXPECT_NEAR(t.localPosition().x, 3.0f, 1e-5f);  // each round carries on from the last
}

TEST(SequencePlacement, GotoBackAndForthRendersWithoutCallbacks) {
  TestWorld w;
  Transform& t = w.Make("t")->transform();
  int calls = 0;
  // Without auto-kill the sequence outlives its completion, so it can still be asked whether it is
  // complete and be rewound.
  Sequence s = tween::NewSequence(nullptr)
                   .Append(tween::LocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear))
                   .AppendCallback([&] { ++calls; })
                   .Append(tween::LocalMoveX(t, 3, 0.5f).SetEase(Ease::Linear))
                   .SetAutoKill(false);
  w.Step();
  // Half-way through the second move, from 1 to 3. The jump passes the first move, whose end must
  // be applied for the second to start from 1.
  s.Goto(0.75f);
  EXPECT_NEAR(t.localPosition().x, 2.0f, 1e-5f);
  s.Goto(0.25f);
  EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-5f);
  // Both jumps crossed the callback at 0.5 s, one each way, and neither ran it.
  EXPECT_EQ(calls, 0);
  s.Play();
  // 0.75 s from 0.25 reaches the end at 1.0, this time crossing the callback in normal play.
  w.Step(45);
  EXPECT_FLOAT_EQ(t.localPosition().x, 3.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(s.IsComplete());
  // Puts the start value back at once, with no step, and leaves the sequence stopped.
  s.Rewind();
  EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
  EXPECT_FALSE(s.IsPlaying());
}

}  // namespace
