/*
 * Checks that a clip's events reach their receiver once per pass, in time order and in the frame
 * their time is reached. The fixture writes two clips and a controller, then disables the animator
 * so that tests advance it with Evaluate; one test enables it again and runs world frames instead.
 * Delivered parameters gather in the recorder, and Take empties it, so an assertion through Take
 * covers just the events since the previous one.
 */
#include <gtest/gtest.h>

#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using namespace animtest;

namespace {

class Events : public AnimTest {
 protected:
  // The events of "cycle" are listed with 0.5 before 0, so the expected "start", "half" shows that
  // delivery follows time, not file order.
  Events() {
    // Looping, one second a pass, events at its start and halfway.
    Clip("cycle", {Curve("Leg", "position", 0, 0, 0)},
         R"("length": 1, "loop": true, "events": [
              {"time": 0.5, "function": "OnAnimationEvent", "parameter": "half"},
              {"time": 0, "function": "OnAnimationEvent", "parameter": "start"}])");
    // Plays once: an event inside and one at its very end.
    Clip("once", {Curve("Leg", "position", 1, 0, 0)},
         R"("length": 1, "events": [{"time": 0.25, "function": "OnAnimationEvent", "parameter": "cutFinish"},
                                    {"time": 1, "function": "OnAnimationEvent", "parameter": "end"},
                                    {"time": 0.5, "function": "NobodyListens"}])");
    Write("anim/e.controller.json", R"({
      "layers": [{"defaultState": "cycle",
                  "states": [{"name": "once", "clip": "anim/once.anim.json"},
                             {"name": "cycle", "clip": "anim/cycle.anim.json"}]}]})");
    animator = Animate("anim/e.controller.json");
    animator->SetEnabled(false);  // the tests drive it by hand
  }
  std::vector<std::string> Take() {
    auto out = recorder->names;
    recorder->names.clear();
    return out;
  }
  Animator* animator;
};

using Names = std::vector<std::string>;

// A step delivers what lies after its old clip time up to and including its new one. The fourth
// step ends on 1.0 and gives "start"; the fifth, from 1.0 to 3.0, passes 1.5, 2, 2.5 and 3 and
// does not repeat the event at 1.0.
TEST_F(Events, ALoopingClipDeliversEachEventOncePerPass) {
  struct Step {
    float seconds;
    Names expected;
  };
  // Clip time after each step: 0.25, 0.5, 0.75, 1.0, 3.0, 3.1.
  const std::vector<Step> steps = {{0.25f, {"start"}},
                                   {0.25f, {"half"}},
                                   {0.25f, {}},
                                   {0.25f, {"start"}},
                                   {2.0f, {"half", "start", "half", "start"}},
                                   {0.1f, {}}};
  for (std::size_t i = 0; i < steps.size(); ++i) {
    animator->Evaluate(steps[i].seconds);
    EXPECT_EQ(Take(), steps[i].expected) << "step " << i;
  }
}

TEST_F(Events, AClipPlayedOnceDeliversItsEventsOnceAndHoldsItsLastPose) {
  animator->Play("once");
  // Three seconds is three times the clip's length, so a clip that wrapped would deliver its
  // events again.
  for (int i = 0; i < 30; ++i) animator->Evaluate(0.1f);
  EXPECT_EQ(Take(), (Names{"cutFinish", "end"}));
  EXPECT_FLOAT_EQ(LegX(), 1);
  animator->Play("once", 0, 0);  // played again: its events come again
  animator->Evaluate(0.3f);
  EXPECT_EQ(Take(), (Names{"cutFinish"}));
}

TEST_F(Events, EventsArriveInTheFrameTheirTimeIsReached) {
  animator->SetEnabled(true);
  w.RunFor(2.2f);
  // Must stop the test on a mismatch, because the loop below indexes the recorded times by
  // position.
  ASSERT_EQ(recorder->names, (Names{"start", "half", "start", "half", "start"}));
  const std::vector<double> due = {0, 0.5, 1, 1.5, 2};
  for (std::size_t i = 0; i < due.size(); ++i) {
    EXPECT_NEAR(recorder->times[i], due[i], 1.0 / 60 + 1e-6) << "event " << i;
  }
}

TEST_F(Events, AStateFadingOutStillDeliversItsEventsOnce) {
  animator->Evaluate(0.4f);  // "start"
  animator->CrossFade("once", 0.3f);
  animator->Evaluate(0.2f);  // cycle passes 0.5; once reaches 0.2
  animator->Evaluate(0.2f);  // fade over; once reaches 0.4
  // Had "cycle" run on after the fade, this step would take it from 0.8 past 1 and add a second
  // "start".
  animator->Evaluate(1.0f);
  EXPECT_EQ(Take(), (Names{"start", "half", "cutFinish", "end"}));
}

TEST_F(Events, HandlersGetTheParameterAndAnEventWithoutReceiverIsQuiet) {
  testing_support::LogCapture log;
  animator->Play("once");
  // Passes 0.25 and also 0.5, where the event has no receiver.
  animator->Evaluate(0.6f);
  EXPECT_EQ(Take(), (Names{"cutFinish"}));
  EXPECT_TRUE(log.errors().empty());
}

}  // namespace
