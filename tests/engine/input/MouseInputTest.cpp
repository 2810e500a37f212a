// The mouse as finger 0: held left button is a finger on the screen; what a recording of it replays.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/input/InputRecorder.h"
#include "engine/input/MouseInput.h"
#include "tests/engine/input/InputTestSupport.h"

namespace engine::testing_input {
namespace {

struct MouseSession : FingerSession {
  MouseSession() { mouse = static_cast<MouseInput*>(&input.AddSource(std::make_unique<MouseInput>())); }
  MouseInput* mouse;
};

TEST(MouseInput, DragBecomesOneFingerLifecycle) {
  MouseSession s;
  s.mouse->Moved({5, 5});  // hovering is not touching
  s.Step();
  s.mouse->ButtonDown({100, 200});
  s.Step();
  s.mouse->Moved({110, 205});
  s.mouse->Moved({130, 210});  // several moves in a frame: the last one counts
  s.Step();
  s.Step();  // held still: still an update every frame
  s.mouse->ButtonUp({140, 210});
  s.Step();
  s.mouse->Moved({300, 300});
  s.Step();
  EXPECT_EQ(s.Descriptions(), (std::vector<std::string>{
                                  "f2 down 0 pos=(100,200) last=(100,200) delta=(0,0)",
                                  "f2 update 0 pos=(100,200) last=(100,200) delta=(0,0)",
                                  "f3 update 0 pos=(130,210) last=(100,200) delta=(30,10)",
                                  "f4 update 0 pos=(130,210) last=(130,210) delta=(0,0)",
                                  "f5 update 0 pos=(140,210) last=(130,210) delta=(10,0)",
                                  "f5 up 0 pos=(140,210) last=(130,210) delta=(10,0)",
                              }));
}

TEST(MouseInput, RepeatedButtonsAndLostFocus) {
  MouseSession s;
  s.mouse->ButtonUp({1, 1});  // a release without a press (pressed outside the window)
  s.mouse->ButtonDown({10, 10});
  s.mouse->ButtonDown({20, 20});  // a second press while held is not a second finger
  s.Step();
  EXPECT_TRUE(s.mouse->held());
  s.mouse->Moved({30, 10});
  s.mouse->Cancel();  // focus lost: lifted where it last was
  s.Step();
  EXPECT_FALSE(s.mouse->held());
  EXPECT_EQ(s.Descriptions(), (std::vector<std::string>{
                                  "f1 down 0 pos=(10,10) last=(10,10) delta=(0,0)",
                                  "f1 update 0 pos=(10,10) last=(10,10) delta=(0,0)",
                                  "f2 update 0 pos=(30,10) last=(10,10) delta=(20,0)",
                                  "f2 up 0 pos=(30,10) last=(10,10) delta=(20,0)",
                              }));
}

TEST(MouseInput, RecordedDragReplaysTheSameEvents) {
  std::ostringstream text;
  InputRecorder recorder(text);
  MouseSession live;
  live.input.SetRecorder(&recorder);
  live.mouse->ButtonDown({50.25f, 60.5f});
  live.Step();
  live.mouse->Moved({75.125f, 61});
  live.Step(2);
  live.mouse->ButtonUp({80, 61});
  live.Step();
  FingerSession replay;
  replay.AddScript(text.str());
  replay.Step(4);
  EXPECT_EQ(replay.Descriptions(), live.Descriptions());
  EXPECT_EQ(live.Descriptions().size(), 6u);
}

}  // namespace
}  // namespace engine::testing_input
