// The shared test context's gestures reach the world through the same finger input as a person's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct Heard {
  std::string what;
  int frame;
  Vec2 at;
};

// Listens to the world's finger input while a gesture runs. Downs and ups are logged with the
// world's frame count at that moment; updates are only counted.
class Gestures : public ::testing::Test {
 protected:
  Gestures() {
    FingerInput& input = w->GetSystem<InputSystem>()->fingers();
    // The handlers keep the bare pointer to the text, which is fine for string literals because
    // they last for the whole program.
    auto note = [this](const char* what) {
      return [this, what](const Finger& f) {
        heard.push_back({what, w->time().frameCount, f.screenPosition});
      };
    };
    down = input.onFingerDown.Connect(note("down"));
    up = input.onFingerUp.Connect(note("up"));
    moved = input.onFingerUpdate.Connect([this](const Finger& f) {
      // A resting finger also sends updates, with a zero delta, so those are left out of the
      // count.
      if (f.screenDelta != Vec2(0)) ++moves;
    });
  }
  TestWorld w;
  std::vector<Heard> heard;
  int moves = 0;
  // Declared last so that they are destroyed first, while the world and the log used by the
  // handlers still exist.
  ScopedConnection down, up, moved;
};

TEST_F(Gestures, TapIsADownAndAnUpOnConsecutiveFrames) {
  int before = w->time().frameCount;
  w.Tap({100, 200});
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].what, "down");
  EXPECT_EQ(heard[0].frame, before + 1);
  EXPECT_EQ(heard[1].what, "up");
  EXPECT_EQ(heard[1].frame, before + 2);
  EXPECT_EQ(heard[1].at, Vec2(100, 200));
  EXPECT_EQ(w->time().frameCount, before + 2) << "the gesture runs its own frames";
}

TEST_F(Gestures, DragMovesEveryFrameAndLiftsAtTheEnd) {
  w.Drag({100, 200}, {400, 200}, 0.25f);  // 15 frames of moves
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(moves, 15);
  EXPECT_EQ(heard[0].at, Vec2(100, 200));
  EXPECT_EQ(heard[1].at, Vec2(400, 200));
  // Fifteen frames of moves after the down, then one more for the lift.
  EXPECT_EQ(heard[1].frame - heard[0].frame, 16);
}

TEST_F(Gestures, HoldKeepsTheFingerDownForItsTime) {
  w.Hold({50, 60}, 0.5f, 3);
  ASSERT_EQ(heard.size(), 2u);
  // Half a second at 60 frames per second is 30 frames.
  EXPECT_EQ(heard[1].frame - heard[0].frame, 30);
  EXPECT_EQ(moves, 0);
}

}  // namespace
