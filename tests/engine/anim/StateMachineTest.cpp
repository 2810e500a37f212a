/*
 * Drives an animator through a small state machine and checks which state plays, which triggers
 * remain set and where the leg ends up. The fixture writes four clips and one controller; tests
 * set parameters or call Play, step the world frame by frame, then read the state back by name. A
 * table covers the trigger rules, and separate tests cover exit times, restarts, speed, error
 * reports, deactivation and a disabled animator.
 */
#include <gtest/gtest.h>

#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using namespace animtest;

namespace {

class StateMachine : public AnimTest {
 protected:
  // The clips hold the leg at x = 0, 2, 5 and 7, so the leg's position alone tells which state
  // wrote the pose. "land" is the one clip that does not loop, and it lasts 0.5 s, or 30 frames.
  StateMachine() {
    Clip("idle", {Curve("Leg", "position", 0, 0, 0)}, R"("length": 1, "loop": true)");
    Clip("run", {Curve("Leg", "position", 2, 0, 0)}, R"("length": 1, "loop": true)");
    Clip("jump", {Curve("Leg", "position", 5, 0, 0)}, R"("length": 1, "loop": true)");
    Clip("land", {Curve("Leg", "position", 7, 0, 0)}, R"("length": 0.5)");
    // "run" and "idle" can be entered from any state, "jump" from "run" alone, and "land" from
    // "jump" alone with both its trigger and "grounded" set. "land" goes back to "run" by exit
    // time, without a condition. All durations are 0, so no blend blurs the leg positions the
    // tests compare.
    Write("anim/m.controller.json", R"({
      "parameters": [{"name": "run", "type": "trigger"}, {"name": "jump", "type": "trigger"},
                     {"name": "land", "type": "trigger"}, {"name": "idle", "type": "trigger"},
                     {"name": "Blend", "type": "float", "default": 0.2}, {"name": "grounded", "type": "bool"}],
      "layers": [{"name": "Base", "defaultState": "idle",
        "states": [{"name": "idle", "clip": "anim/idle.anim.json"}, {"name": "run", "clip": "anim/run.anim.json"},
                   {"name": "jump", "clip": "anim/jump.anim.json"}, {"name": "land", "clip": "anim/land.anim.json"}],
        "transitions": [
          {"from": "*", "to": "run", "conditions": [{"parameter": "run"}], "duration": 0},
          {"from": "*", "to": "idle", "conditions": [{"parameter": "idle"}], "duration": 0},
          {"from": "run", "to": "jump", "conditions": [{"parameter": "jump"}], "duration": 0},
          {"from": "jump", "to": "land", "conditions": [{"parameter": "land"}, {"parameter": "grounded"}], "duration": 0},
          {"from": "land", "to": "run", "exitTime": 1, "duration": 0}]}]})");
    animator = Animate("anim/m.controller.json");
  }
  std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }
  Animator* animator;
};

// One table row: its triggers are set one at a time with a frame after each, then the extra frames
// run, and the remaining fields are compared.
struct TriggerCase {
  const char* name;
  std::vector<const char*> triggers;  // one set per frame
  bool grounded;
  int extraFrames;
  const char* state;
  std::vector<const char*> pending;  // triggers still set at the end
  float legX;
};

// Adds the row parameter to the existing fixture, so the table runs against the same controller as
// the other tests.
class Triggers : public StateMachine, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(Triggers, FireTransitionsAndAreUsedUp) {
  const TriggerCase& c = GetParam();
  animator->SetBool("grounded", c.grounded);
  for (const char* t : c.triggers) {
    animator->SetTrigger(t);
    w.Step();
  }
  w.Step(c.extraFrames);
  EXPECT_EQ(State(), c.state);
  // Checks all four triggers both ways: a listed one must still be set, and one not listed must
  // read false, which shows that a fired trigger was used up.
  for (const char* t : {"run", "jump", "land", "idle"}) {
    // The std::string makes this compare text; two const char* would compare addresses.
    bool expected = std::find_if(c.pending.begin(), c.pending.end(), [&](const char* p) { return std::string(p) == t; }) !=
                    c.pending.end();
    EXPECT_EQ(animator->GetBool(t), expected) << "trigger " << t;
  }
  EXPECT_FLOAT_EQ(LegX(), c.legX);
}

// A trigger is used up only by a transition that fires. In
// "PendingTriggerFiresOnceItsStateIsReached", "jump" finds no way out of "idle" and stays set,
// "run" moves the state on, and the extra frame lets the waiting "jump" fire, ending at x = 5. In
// "ExitTimeReturnsToRun", 31 extra frames outlast the 30 frames of "land".
INSTANTIATE_TEST_SUITE_P(
    Table, Triggers,
    ::testing::Values(
        TriggerCase{"AnyStateTrigger", {"run"}, false, 0, "run", {}, 2},
        TriggerCase{"Chain", {"run", "jump", "land"}, true, 0, "land", {}, 7},
        TriggerCase{"ConditionNotMetKeepsTriggerPending", {"run", "jump", "land"}, false, 0, "jump", {"land"}, 5},
        TriggerCase{"NoTransitionFromHereKeepsItPending", {"jump"}, false, 0, "idle", {"jump"}, 0},
        TriggerCase{"PendingTriggerFiresOnceItsStateIsReached", {"jump", "run"}, false, 1, "jump", {}, 5},
        TriggerCase{"AnyStateDoesNotReenterItself", {"idle"}, false, 0, "idle", {"idle"}, 0},
        TriggerCase{"ExitTimeReturnsToRun", {"run", "jump", "land"}, true, 31, "run", {}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateMachine, ReEnteringIsSkippedSoTheStateKeepsItsTime) {
  animator->SetTrigger("run");
  w.Step(30);
  float before = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  animator->SetTrigger("run");  // any-state transition into the state already playing
  w.Step();
  // The earlier time is about 0.5 after 30 frames of a one-second clip; a re-entry would have put
  // it back near 0.
  EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, before);
}

TEST_F(StateMachine, ResetTriggerCancelsAPendingTrigger) {
  animator->SetTrigger("jump");
  animator->ResetTrigger("jump");
  animator->SetTrigger("run");
  // Three frames are enough for a "jump" that was still pending to fire from "run", so ending in
  // "run" proves the reset.
  w.Step(3);
  EXPECT_EQ(State(), "run");
  EXPECT_FALSE(animator->GetBool("jump"));
}

TEST_F(StateMachine, ExitTimeWaitsForTheEndOfTheClip) {
  animator->SetBool("grounded", true);
  for (const char* t : {"run", "jump", "land"}) {
    animator->SetTrigger(t);
    w.Step();
  }
  ASSERT_EQ(State(), "land");
  w.Step(27);  // 28 frames of a 30-frame clip
  EXPECT_EQ(State(), "land");
  // Makes 31 frames in all, past the clip's 30, so rounding in the summed frame times cannot
  // decide the result.
  w.Step(3);
  EXPECT_EQ(State(), "run");
}

TEST_F(StateMachine, ParametersReadBackAndStartAtTheirDefaults) {
  EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.2f);
  animator->SetFloat("Blend", 1.6f);
  EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 1.6f);
  animator->SetBool("grounded", true);
  EXPECT_TRUE(animator->GetBool("grounded"));
  EXPECT_TRUE(animator->HasParameter("run"));
  // Names are case-sensitive: "run" exists and "Run" does not.
  EXPECT_FALSE(animator->HasParameter("Run"));
}

TEST_F(StateMachine, UnknownNamesAreReportedOnceAndIgnored) {
  testing_support::LogCapture log;
  animator->SetTrigger("idleWin");
  animator->SetTrigger("idleWin");
  animator->SetInteger("Blend", 3);  // a float, not an int
  EXPECT_FALSE(animator->Play("nowhere"));
  EXPECT_FALSE(animator->Play("nowhere"));
  EXPECT_FALSE(animator->Play("run", 4));
  w.Step();
  EXPECT_EQ(State(), "idle");
  EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.2f);
  // Six bad calls give four errors, because the repeated "idleWin" and the repeated "nowhere" are
  // each reported once. The wrong type and the missing layer add one each.
  ASSERT_EQ(log.errors().size(), 4u);
  EXPECT_TRUE(log.HasError("parameter 'idleWin' does not exist"));
  EXPECT_TRUE(log.HasError("parameter 'Blend' is of another type"));
  EXPECT_TRUE(log.HasError("no state 'nowhere'"));
  EXPECT_TRUE(log.HasError("no layer 4"));
  EXPECT_TRUE(log.HasError("anim/m.controller.json"));
}

TEST_F(StateMachine, PlayJumpsStraightToAStateAtATime) {
  ASSERT_TRUE(animator->Play("land", 0, 0.5f));
  EXPECT_EQ(State(), "land");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  w.Step(15);  // 0.25 s of a 0.5 s clip
  EXPECT_EQ(State(), "land");
  // The 15 frames brought the time to 0.5 + 0.25 / 0.5 = 1, right at the end; these two carry it
  // clearly past the exit time.
  w.Step(2);
  EXPECT_EQ(State(), "run");  // its exit-time transition still applies
}

TEST_F(StateMachine, PlayWithoutATimeRestartsOnlyAnotherState) {
  animator->Play("run");
  w.Step(30);
  float t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  EXPECT_NEAR(t, 0.5f, 1e-4f);
  // Without a time, Play on the state already playing changes nothing; the call with an explicit
  // time of 0 below does restart it.
  animator->Play("run");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, t);
  animator->Play("run", 0, 0);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
}

TEST_F(StateMachine, SpeedScalesPlayback) {
  animator->speed = 2;
  animator->Play("run");
  w.Step(15);
  // 15 frames are 0.25 s, doubled by the speed to 0.5 s of a one-second clip.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
}

TEST_F(StateMachine, DeactivationResetsStatesAndParametersUnlessKept) {
  for (bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "kept" : "reset");
    animator->keepAnimatorStateOnDisable = keep;
    // Puts the state and "Blend" back to a known start, so that what one pass leaves behind cannot
    // affect the next.
    animator->Play("idle", 0, 0);
    animator->SetFloat("Blend", 0.2f);
    animator->SetTrigger("run");
    // Differs from the default of 0.2, so a reset can be told from a kept value.
    animator->SetFloat("Blend", 1);
    w.Step();
    ASSERT_EQ(State(), "run");
    model->SetActive(false);
    model->SetActive(true);
    EXPECT_EQ(State(), keep ? "run" : "idle");
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), keep ? 1.0f : 0.2f);
  }
}

TEST_F(StateMachine, ADisabledAnimatorLeavesThePoseAlone) {
  animator->SetTrigger("run");
  w.Step();
  animator->SetEnabled(false);
  // No clip puts the leg at -3, so any write by the animator during the five frames would show.
  leg->transform().SetLocalPosition(Vec3(-3, 0, 0));
  w.Step(5);
  EXPECT_FLOAT_EQ(LegX(), -3);
}

}  // namespace
