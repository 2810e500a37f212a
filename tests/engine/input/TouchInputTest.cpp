// Touches as fingers: platform touch ids (any numbers) take the lowest free finger numbers while held.
#include <gtest/gtest.h>

#include "engine/input/TouchInput.h"
#include "tests/engine/input/InputTestSupport.h"

namespace engine::testing_input {
namespace {

struct TouchSession : FingerSession {
  TouchSession() { touch = static_cast<TouchInput*>(&input.AddSource(std::make_unique<TouchInput>())); }
  TouchInput* touch;
};

TEST(TouchInput, TwoFingersTakeTheLowestFreeNumbersAndKeepThemUntilLifted) {
  TouchSession s;
  s.touch->Down(9001, {100, 100});
  s.touch->Down(42, {300, 100});
  s.Step();
  s.touch->Moved(42, {320, 110});
  s.touch->Up(9001, {100, 100});
  s.Step();
  // Finger 0 is free again: a new touch takes it while finger 1 is still held.
  s.touch->Down(7, {50, 50});
  s.Step();
  EXPECT_EQ(s.touch->held(), 2);
  EXPECT_EQ(s.Descriptions(), (std::vector<std::string>{
                                  "f1 down 0 pos=(100,100) last=(100,100) delta=(0,0)",
                                  "f1 down 1 pos=(300,100) last=(300,100) delta=(0,0)",
                                  "f1 update 0 pos=(100,100) last=(100,100) delta=(0,0)",
                                  "f1 update 1 pos=(300,100) last=(300,100) delta=(0,0)",
                                  "f2 update 0 pos=(100,100) last=(100,100) delta=(0,0)",
                                  "f2 update 1 pos=(320,110) last=(300,100) delta=(20,10)",
                                  "f2 up 0 pos=(100,100) last=(100,100) delta=(0,0)",
                                  "f3 down 0 pos=(50,50) last=(50,50) delta=(0,0)",
                                  "f3 update 1 pos=(320,110) last=(320,110) delta=(0,0)",
                                  "f3 update 0 pos=(50,50) last=(50,50) delta=(0,0)",
                              }));
}

TEST(TouchInput, LosingTheScreenLiftsEveryHeldFingerWhereItWas) {
  TouchSession s;
  s.touch->Down(1, {10, 20});
  s.touch->Down(2, {30, 40});
  s.Step();
  s.touch->Moved(2, {35, 45});
  s.touch->CancelAll();
  s.Step();
  EXPECT_EQ(s.touch->held(), 0);
  // A late event for a cancelled touch is not a finger any more.
  s.touch->Moved(2, {60, 60});
  s.touch->Up(2, {60, 60});
  s.Step();
  auto d = s.Descriptions();
  ASSERT_EQ(d.size(), 8u);
  EXPECT_EQ(d[6], "f2 up 0 pos=(10,20) last=(10,20) delta=(0,0)");
  EXPECT_EQ(d[7], "f2 up 1 pos=(35,45) last=(30,40) delta=(5,5)");
}

TEST(TouchInput, TouchesPastTheTenthAreIgnoredAndRepeatedDownsAreOneTouch) {
  TouchSession s;
  for (int id = 0; id < kMaxFingers + 1; ++id) s.touch->Down(100 + id, {static_cast<float>(id), 0});
  s.touch->Down(100, {5, 5});  // the same touch again, not a new finger
  EXPECT_EQ(s.touch->held(), kMaxFingers);
  s.touch->Moved(100 + kMaxFingers, {1, 1});  // the ignored eleventh
  s.touch->Up(100 + kMaxFingers, {1, 1});
  s.Step();
  int downs = 0;
  for (const auto& line : s.Descriptions()) downs += line.find(" down ") != std::string::npos;
  EXPECT_EQ(downs, kMaxFingers);
  EXPECT_EQ(s.touch->held(), kMaxFingers);
}

}  // namespace
}  // namespace engine::testing_input
