/*
 * Checks how raw touches from input sources become fingers and the down, update and up events sent
 * for them. A test gives a FingerSession one or more scripts, or a source of its own, steps it,
 * then reads the recorded events in `sent` and the fingers still held. A script line names the
 * frame, the action, the finger number and the position; frames count from 1. Recorded events
 * carry the finger's state as it was when sent, so flags and positions can be checked per frame
 * afterwards.
 */
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/input/FingerInput.h"
#include "engine/log/Log.h"
#include "tests/engine/input/InputTestSupport.h"

namespace engine {
namespace {

using testing_input::FingerSession;
using Strings = std::vector<std::string>;

// ---- Lifecycle: event order, positions, deltas ----

TEST(FingerLifecycle, DownUpdateUpWithCoalescedMovesAndDeltas) {
  FingerSession s;
  s.AddScript(R"(
    f2 down 0 100 200
    f3 move 0 110 205
    f3 move 0 120 210   # only the last move of a frame counts
    f5 up 0 125 200
  )");
  // Runs one frame past the up, which shows that nothing more is sent for a lifted finger.
  s.Step(6);
  // `last` is the position at the end of the previous frame, or the down position on the first
  // one, and `delta` is `pos` minus `last`: on f5 (125,200) - (120,210) = (5,-10). A held finger
  // gets an update even in a frame without raw events, as on f4, and the up frame still sends an
  // update before the up.
  EXPECT_EQ(s.Descriptions(), (Strings{
                                  "f2 down 0 pos=(100,200) last=(100,200) delta=(0,0)",
                                  "f2 update 0 pos=(100,200) last=(100,200) delta=(0,0)",
                                  "f3 update 0 pos=(120,210) last=(100,200) delta=(20,10)",
                                  "f4 update 0 pos=(120,210) last=(120,210) delta=(0,0)",
                                  "f5 update 0 pos=(125,200) last=(120,210) delta=(5,-10)",
                                  "f5 up 0 pos=(125,200) last=(120,210) delta=(5,-10)",
                              }));
  for (const auto& sent : s.sent) {
    EXPECT_EQ(sent.finger.startScreenPosition, Vec2(100, 200)) << sent.frame;
    // The flags belong to the frame, not to the kind of event: the update sent on frame 2 has
    // `down` set too, and the one on frame 5 has `up`.
    EXPECT_EQ(sent.finger.down, sent.frame == 2) << sent.frame;
    EXPECT_EQ(sent.finger.up, sent.frame == 5) << sent.frame;
  }
  EXPECT_TRUE(s.input.Fingers().empty());
}

TEST(FingerLifecycle, AgeCountsUnscaledSecondsFromTheDownFrame) {
  FingerSession s;
  s.AddScript("f3 down 0 1 1\nf8 up 0 1 1");
  s.Step(8);
  ASSERT_FALSE(s.sent.empty());
  for (const auto& sent : s.sent) {
    // Age is 0 throughout the down frame and grows by 1/60 s per frame, so the events of the up on
    // frame 8 carry 5/60 s.
    EXPECT_NEAR(sent.finger.age, (sent.frame - 3) / 60.0, 1e-5) << sent.kind << " at frame " << sent.frame;
  }
}

TEST(FingerLifecycle, FingersListsHeldFingersInDownOrder) {
  FingerSession s;
  // Finger 4 goes down before finger 1, so an order by number would fail here.
  s.AddScript("f1 down 4 10 10\nf2 down 1 20 20\nf3 up 4 15 10\nf3 move 1 25 20");
  s.Step(2);
  ASSERT_EQ(s.input.Fingers().size(), 2u);
  EXPECT_EQ(s.input.Fingers()[0].index, 4);
  EXPECT_EQ(s.input.Fingers()[1].index, 1);
  EXPECT_FALSE(s.input.Fingers()[0].down);
  EXPECT_TRUE(s.input.Fingers()[1].down);
  // A lifted finger leaves the list within the step of its up frame, which moves finger 1 to the
  // front.
  s.Step();
  ASSERT_EQ(s.input.Fingers().size(), 1u);
  EXPECT_EQ(s.input.Fingers()[0].index, 1);
  EXPECT_EQ(s.input.Fingers()[0].screenPosition, Vec2(25, 20));
  EXPECT_EQ(s.input.Fingers()[0].screenDelta, Vec2(5, 0));
}

// Every event of a frame sees the finger as it is after all of that frame's raw events.
TEST(FingerLifecycle, DownAndUpInOneFrameStillSendAllThree) {
  FingerSession s;
  s.AddScript("f2 down 0 10 10\nf2 move 0 20 10\nf2 up 0 30 10");
  s.Step(3);
  // No earlier frame exists for this finger, so `last` is where it went down and the delta covers
  // the whole way: 30 - 10 = 20.
  EXPECT_EQ(s.Descriptions(), (Strings{
                                  "f2 down 0 pos=(30,10) last=(10,10) delta=(20,0)",
                                  "f2 update 0 pos=(30,10) last=(10,10) delta=(20,0)",
                                  "f2 up 0 pos=(30,10) last=(10,10) delta=(20,0)",
                              }));
  for (const auto& sent : s.sent) {
    EXPECT_TRUE(sent.finger.down && sent.finger.up) << sent.kind;
    EXPECT_EQ(sent.finger.startScreenPosition, Vec2(10, 10)) << sent.kind;
  }
  EXPECT_TRUE(s.input.Fingers().empty());
}

TEST(FingerLifecycle, UpThenDownOfOneNumberInOneFrameIsTwoFingers) {
  FingerSession s;
  s.AddScript("f1 down 0 1 1\nf2 up 0 2 2\nf2 down 0 50 50");
  s.Step(2);
  // For this frame two fingers share number 0. The old one ends at (2,2) with a delta from its own
  // last position, and the new one starts at (50,50) with none. The new down is sent before the
  // old up, so a listener that tells fingers apart by number alone would mix them up.
  EXPECT_EQ(s.Descriptions(), (Strings{
                                  "f1 down 0 pos=(1,1) last=(1,1) delta=(0,0)",
                                  "f1 update 0 pos=(1,1) last=(1,1) delta=(0,0)",
                                  "f2 down 0 pos=(50,50) last=(50,50) delta=(0,0)",
                                  "f2 update 0 pos=(2,2) last=(1,1) delta=(1,1)",
                                  "f2 update 0 pos=(50,50) last=(50,50) delta=(0,0)",
                                  "f2 up 0 pos=(2,2) last=(1,1) delta=(1,1)",
                              }));
  ASSERT_EQ(s.input.Fingers().size(), 1u);
  EXPECT_EQ(s.input.Fingers()[0].startScreenPosition, Vec2(50, 50));
}

TEST(FingerLifecycle, AllDownsComeBeforeUpdatesAndUpdatesBeforeUps) {
  FingerSession s;
  s.AddScript("f1 down 0 0 0\nf2 down 1 1 1\nf2 down 2 2 2\nf2 up 0 0 0");
  s.Step(2);
  std::vector<std::string> frame2;
  for (const auto& sent : s.sent) {
    if (sent.frame == 2) frame2.push_back(sent.kind + " " + std::to_string(sent.finger.index));
  }
  // Events are grouped by kind across all fingers, and within a kind they follow the order in
  // which the fingers went down. Finger 0's up therefore comes last, though it is also the oldest
  // finger.
  EXPECT_EQ(frame2, (Strings{"down 1", "down 2", "update 0", "update 1", "update 2", "up 0"}));
}

TEST(FingerLifecycle, SourcesArePolledInTheOrderAdded) {
  FingerSession s;
  // The higher number is in the first source, so a list sorted by number would not pass.
  s.AddScript("f1 down 5 1 1");
  s.AddScript("f1 down 2 2 2");
  s.Step();
  ASSERT_EQ(s.input.Fingers().size(), 2u);
  EXPECT_EQ(s.input.Fingers()[0].index, 5);
  EXPECT_EQ(s.input.Fingers()[1].index, 2);
}

// Raw events that contradict the finger state are dropped with a log line; the rest goes on.
class ContradictingSource : public InputSource {
 public:
  void Poll(int frame, double, std::vector<RawTouch>& out) override {
    // Sends its batch once; later frames would add further errors.
    if (frame != 1) return;
    // Only the first down of finger 0 and the final move are valid. The move stands last to show
    // that the five dropped entries do not end the handling of the batch. For the position check,
    // one NaN coordinate is enough.
    out.insert(out.end(), {{3, RawTouch::Move, {1, 1}},
                           {0, RawTouch::Down, {5, 5}},
                           {0, RawTouch::Down, {6, 6}},
                           {5, RawTouch::Up, {1, 1}},
                           {12, RawTouch::Down, {1, 1}},
                           {1, RawTouch::Down, {0, std::numeric_limits<float>::quiet_NaN()}},
                           {0, RawTouch::Move, {7, 7}}});
  }
};

TEST(FingerLifecycle, ContradictingRawEventsAreDroppedAndLogged) {
  std::vector<std::string> errors;
  // The sink writes into the local vector, so it has to be removed before `errors` goes out of
  // scope.
  int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  // Keeps the expected errors out of the test output. The setting is not tied to this test, so it
  // is switched back on as soon as the step is done.
  Log::SetStderrEnabled(false);
  FingerSession s;
  s.input.AddSource(std::make_unique<ContradictingSource>());
  s.Step();
  Log::SetStderrEnabled(true);
  Log::RemoveSink(sink);

  EXPECT_EQ(errors, (Strings{
                        "input: dropped a raw 'move' for finger 3, which is not down",
                        "input: dropped a raw 'down' for finger 0, which is already down",
                        "input: dropped a raw 'up' for finger 5, which is not down",
                        "input: dropped a raw 'down' for finger 12, outside 0..9",
                        "input: dropped a raw 'down' for finger 1 at a position that is not a number",
                    }));
  ASSERT_EQ(s.input.Fingers().size(), 1u);
  // The second down at (6,6) changed nothing: the start is still that of the first, and the
  // position comes from the last move.
  EXPECT_EQ(s.input.Fingers()[0].startScreenPosition, Vec2(5, 5));
  EXPECT_EQ(s.input.Fingers()[0].screenPosition, Vec2(7, 7));
}

// ---- Over-UI decision ----

TEST(FingerOverGui, DecidedOnceAtTheDownPosition) {
  FingerSession s;
  int calls = 0;
  // Counts its calls to show that the test is asked once per down and not again for moves or ups.
  s.input.SetOverGuiTest([&](Vec2 p) {
    ++calls;
    return p.y > 1000;  // a top bar
  });
  s.AddScript(R"(
    f1 down 0 100 1100   # starts on the bar
    f1 down 1 100 500    # starts in the game view
    f2 move 0 100 300
    f2 move 1 100 1200
    f3 up 0 100 300
    f3 up 1 100 1200
  )");
  s.Step(3);
  EXPECT_EQ(calls, 2);
  ASSERT_FALSE(s.sent.empty());
  for (const auto& sent : s.sent) {
    // Finger 0 starts at y = 1100 and stays over the UI after moving to 300; finger 1 starts at
    // 500 and stays off it even at 1200. Both flags keep the answer given at the down.
    bool expected = sent.finger.index == 0;
    EXPECT_EQ(sent.finger.isOverGui, expected) << sent.kind << " " << sent.finger.index << " f" << sent.frame;
    EXPECT_EQ(sent.finger.startedOverGui, expected) << sent.kind << " " << sent.finger.index;
  }
}

TEST(FingerOverGui, WithoutATestNothingIsOverGui) {
  FingerSession s;
  s.AddScript("f1 down 0 100 1100");
  s.Step();
  ASSERT_EQ(s.input.Fingers().size(), 1u);
  EXPECT_FALSE(s.input.Fingers()[0].isOverGui);
  EXPECT_FALSE(s.input.Fingers()[0].startedOverGui);
}

// ---- Multi-touch switch ----

// Which fingers' events are sent on each frame, "index:kind" per event.
std::map<int, Strings> EventsByFrame(const FingerSession& s) {
  // A frame without events gets no key, so comparing whole maps also proves the silent frames.
  // Within a frame the order of sending is kept.
  std::map<int, Strings> out;
  for (const auto& sent : s.sent)
    out[sent.frame].push_back(std::to_string(sent.finger.index) + ":" + sent.kind);
  return out;
}

TEST(FingerMultiTouch, OffIgnoresOtherFingersUntilTheyAreLifted) {
  FingerSession s;
  s.input.SetMultiTouchEnabled(false);
  EXPECT_FALSE(s.input.MultiTouchEnabled());
  s.AddScript(R"(
    f1 down 0 10 10
    f2 down 1 50 50
    f3 move 1 60 60
    f4 up 0 10 10
    f5 move 1 70 70   # still ignored: it went down while finger 0 was held
    f6 up 1 70 70
    f7 down 1 80 80   # a fresh touch is tracked
    f8 up 1 80 80
  )");
  s.Step(8);
  // Frames 5 and 6 are missing because finger 1 stays ignored after finger 0 is lifted on frame 4;
  // only its new down on frame 7 makes it tracked.
  EXPECT_EQ(EventsByFrame(s), (std::map<int, Strings>{
                                  {1, {"0:down", "0:update"}},
                                  {2, {"0:update"}},
                                  {3, {"0:update"}},
                                  {4, {"0:update", "0:up"}},
                                  {7, {"1:down", "1:update"}},
                                  {8, {"1:update", "1:up"}},
                              }));
}

TEST(FingerMultiTouch, OffAcceptsADownThatFollowsTheUpInTheSameFrame) {
  FingerSession s;
  s.input.SetMultiTouchEnabled(false);
  // Raw events are applied in order, so on frame 2 finger 0 is already up when finger 1 comes
  // down. Finger 2 went down while finger 0 was held and stays ignored through its up on frame 3.
  s.AddScript("f1 down 0 1 1\nf1 down 2 1 1\nf2 up 0 1 1\nf2 down 1 5 5\nf3 up 2 1 1");
  s.Step(3);
  // Even with the switch off, frame 2 carries events of two fingers: the new one's down and update
  // are sent alongside the last update and up of the old one.
  EXPECT_EQ(EventsByFrame(s), (std::map<int, Strings>{
                                  {1, {"0:down", "0:update"}},
                                  {2, {"1:down", "0:update", "1:update", "0:up"}},
                                  {3, {"1:update"}},
                              }));
}

TEST(FingerMultiTouch, OnTracksEveryFinger) {
  // The switch is left alone here, so this also shows that a session starts with multi-touch on.
  FingerSession s;
  s.AddScript("f1 down 0 1 1\nf2 down 1 2 2\nf2 down 2 3 3");
  s.Step(2);
  EXPECT_EQ(s.input.Fingers().size(), 3u);
}

}  // namespace
}  // namespace engine
