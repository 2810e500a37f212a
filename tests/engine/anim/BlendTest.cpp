/*
 * Checks how the Animator mixes poses: between clips of a blend state, between a base layer and a
 * masked upper layer, and between two states during a fade. Each fixture writes constant clips and
 * a controller into the scratch folder and then calls Animate, so the expected poses are plain
 * weighted averages that do not depend on the play time. Tests change a parameter, weight or
 * state, step the world, and read the leg's x and the arm's z angle.
 */
#include <gtest/gtest.h>

#include "tests/engine/anim/AnimTestSupport.h"

using namespace engine;
using namespace animtest;

namespace {

// A 1D blend of three constant clips by "Blend": 0 walk, 1 run, 2 sprint.
class FloatBlend : public AnimTest {
 protected:
  FloatBlend() {
    Clip("walk", {Curve("Leg", "position", 0, 0, 0), Curve("Arm", "rotation", 0, 0, 0)}, R"("length": 1, "loop": true)");
    Clip("run", {Curve("Leg", "position", 2, 0, 0), Curve("Arm", "rotation", 0, 0, 90)}, R"("length": 0.5, "loop": true)");
    Clip("sprint", {Curve("Leg", "position", 6, 0, 0), Curve("Arm", "rotation", 0, 0, 90)}, R"("length": 0.5, "loop": true)");
    // The children are listed as 2, 0, 1 on purpose of the test: the table below holds only if
    // neighbours are found by threshold and not by their place in the file.
    Write("anim/b.controller.json", R"({
      "parameters": [{"name": "Blend", "type": "float"}],
      "layers": [{"states": [{"name": "move", "blend": {"parameter": "Blend", "children": [
          {"threshold": 2, "clip": "anim/sprint.anim.json"}, {"threshold": 0, "clip": "anim/walk.anim.json"},
          {"threshold": 1, "clip": "anim/run.anim.json"}]}}]}]})");
    animator = Animate("anim/b.controller.json");
  }
  Animator* animator;
};

struct BlendCase {
  float blend;
  float legX;
  float armZ;
  float length;  // weighted length of one pass
};

class BlendValues : public FloatBlend, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendValues, MixNeighbouringClipsByTheParameter) {
  animator->SetFloat("Blend", GetParam().blend);
  w.Step();
  EXPECT_NEAR(LegX(), GetParam().legX, 1e-4f);
  EXPECT_NEAR(ArmZ(), GetParam().armZ, 1e-2f);
  // The state's length is mixed with the same weights as the pose, so it changes with the
  // parameter as well.
  EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).length, GetParam().length, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Table, BlendValues,
                         ::testing::Values(BlendCase{-1, 0, 0, 1}, BlendCase{0, 0, 0, 1}, BlendCase{0.25f, 0.5f, 22.5f, 0.875f},
                                           BlendCase{0.5f, 1, 45, 0.75f}, BlendCase{1, 2, 90, 0.5f},
                                           BlendCase{1.5f, 4, 90, 0.5f}, BlendCase{2, 6, 90, 0.5f},
                                           BlendCase{3, 6, 90, 0.5f}));

TEST_F(FloatBlend, ChangingTheParameterMovesThePoseTheSameFrame) {
  animator->SetFloat("Blend", 0.5f);
  w.Step();
  EXPECT_NEAR(LegX(), 1, 1e-4f);
  // 1.6 lies between run and sprint: 2 + 0.6 * (6 - 2) = 4.4. A single step must reach it, so any
  // smoothing of the parameter would fail here.
  animator->SetFloat("Blend", 1.6f);
  w.Step();
  EXPECT_NEAR(LegX(), 4.4f, 1e-4f);
}

// Base layer: idle moves the leg and turns the arm. Upper layer, masked to the spine and arm: "idle" is
// empty, "attack" turns the arm, lifts the spine and (outside the mask) would move the leg.
class UpperBody : public AnimTest {
 protected:
  UpperBody() {
    Clip("idle", {Curve("Leg", "position", 1, 0, 0), Curve("Arm", "rotation", 0, 0, 10)}, R"("length": 1, "loop": true)");
    // The leg curve at 9 is there to be ignored: if the mask leaked, LegX would leave the base
    // layer's 1.
    Clip("attack", {Curve("Arm", "rotation", 0, 0, 90), Curve("Spine", "position", 0, 3, 0), Curve("Leg", "position", 9, 0, 0)},
         R"("length": 1, "loop": true)");
    Write("anim/u.controller.json", R"({
      "parameters": [{"name": "attack", "type": "trigger"}],
      "layers": [{"name": "Base", "states": [{"name": "idle", "clip": "anim/idle.anim.json"}]},
                 {"name": "Upper", "weight": 1, "mask": ["Spine", "Arm"], "defaultState": "idle",
                  "states": [{"name": "idle"}, {"name": "attack", "clip": "anim/attack.anim.json"}],
                  "transitions": [{"from": "*", "to": "attack", "conditions": [{"parameter": "attack"}], "duration": 0}]}]})");
    // Placed before Animate, so the Animator is created with 0.5 already in the transform.
    spine->transform().SetLocalPosition(Vec3(0, 0.5f, 0));  // rest pose of a node only the upper layer moves
    animator = Animate("anim/u.controller.json");
  }
  Animator* animator;
};

TEST_F(UpperBody, AnEmptyUpperStateLeavesTheBaseLayerVisible) {
  w.Step();
  EXPECT_NEAR(ArmZ(), 10, 1e-3f);
  EXPECT_FLOAT_EQ(LegX(), 1);
  // No active clip drives the spine here, so it has to keep its rest height and not drop to 0.
  EXPECT_FLOAT_EQ(spine->transform().localPosition().y, 0.5f);
  EXPECT_EQ(animator->GetLayerIndex("Upper"), 1);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "idle");
}

struct WeightCase {
  float weight;
  float armZ;
  float spineY;
};

class UpperWeights : public UpperBody, public ::testing::WithParamInterface<WeightCase> {};

TEST_P(UpperWeights, OverrideOnlyTheMaskedNodesByTheLayerWeight) {
  // Play enters the state directly on layer 1, without the trigger, so the weight is the one thing
  // that varies between cases.
  ASSERT_TRUE(animator->Play("attack", 1));
  animator->SetLayerWeight(1, GetParam().weight);
  w.Step();
  EXPECT_NEAR(ArmZ(), GetParam().armZ, 1e-2f);
  EXPECT_NEAR(spine->transform().localPosition().y, GetParam().spineY, 1e-4f);
  EXPECT_FLOAT_EQ(LegX(), 1) << "the leg is outside the upper layer's mask";
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "idle");
}

// The upper pose replaces the one below by its weight. At 0.5 the arm is 10 + 0.5 * (90 - 10) = 50
// and the spine, which the base layer does not move, goes from its rest height: 0.5 + 0.5 * (3 -
// 0.5) = 1.75. At 0 the base pose and the rest height remain.
INSTANTIATE_TEST_SUITE_P(Table, UpperWeights,
                         ::testing::Values(WeightCase{1, 90, 3}, WeightCase{0.5f, 50, 1.75f}, WeightCase{0, 10, 0.5f}));

TEST_F(UpperBody, TriggersOnTheUpperLayerLeaveTheBaseStateAlone) {
  animator->SetTrigger("attack");
  w.Step();
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).name, "attack");
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "idle");
  EXPECT_NEAR(ArmZ(), 90, 1e-2f);
  // The trigger must have been used up by the first transition; were it still set, the "*"
  // transition would start the attack again in the next step. Back in the empty state, the spine
  // returns to 0.5 and does not stay at 3.
  animator->Play("idle", 1);
  w.Step();
  EXPECT_NEAR(ArmZ(), 10, 1e-2f);
  EXPECT_FLOAT_EQ(spine->transform().localPosition().y, 0.5f);
}

// Idle holds the leg at 0 and turns the arm; run holds the leg at 2 and leaves the arm alone.
class CrossFade : public AnimTest {
 protected:
  CrossFade() {
    Clip("idle", {Curve("Leg", "position", 0, 0, 0), Curve("Arm", "rotation", 0, 0, 80)}, R"("length": 1, "loop": true)");
    Clip("run", {Curve("Leg", "position", 2, 0, 0)}, R"("length": 1, "loop": true)");
    Write("anim/c.controller.json", R"({
      "parameters": [{"name": "run", "type": "trigger"}],
      "layers": [{"states": [{"name": "idle", "clip": "anim/idle.anim.json"}, {"name": "run", "clip": "anim/run.anim.json"}],
                  "transitions": [{"from": "idle", "to": "run", "conditions": [{"parameter": "run"}], "duration": 0.2}]}]})");
    animator = Animate("anim/c.controller.json");
    // One step puts the idle pose on the rig, so each test starts from leg 0 and arm 80.
    w.Step();
  }
  Animator* animator;
};

TEST_F(CrossFade, BlendsFromTheOldStateToTheNewOverTheDuration) {
  ASSERT_TRUE(animator->CrossFade("run", 0.5f));
  // Half of the 0.5 s fade: the leg is midway between 0 and 2, and the arm midway between 80 and
  // its rest angle 0. Until the fade ends, idle stays the current state and run is reported as the
  // next one.
  w.Step(15);  // 0.25 s
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "idle");
  EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "run");
  EXPECT_NEAR(LegX(), 1, 1e-3f);
  EXPECT_NEAR(ArmZ(), 40, 0.1f) << "a node only the old state animates fades to its rest pose";
  w.Step(15);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "run");
  EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).name, "");
  EXPECT_FLOAT_EQ(LegX(), 2);
  EXPECT_NEAR(ArmZ(), 0, 1e-3f);
}

TEST_F(CrossFade, TransitionsFromTheControllerFadeByTheirDuration) {
  animator->SetTrigger("run");
  // The 0.2 in the controller counts as seconds, not as a share of the clip: six steps are half
  // the fade and put the leg at 1.
  w.Step(6);  // 0.1 s of 0.2
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_NEAR(LegX(), 1, 1e-3f);
  w.Step(6);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_FLOAT_EQ(LegX(), 2);
}

TEST_F(CrossFade, ZeroDurationSwitchesAtOnceWithTheOffset) {
  // No step follows, so the switch must happen inside the call itself. The last argument is the
  // starting point in the new state and reads back as normalizedTime.
  ASSERT_TRUE(animator->CrossFade("run", 0, -1, 0.25f));
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "run");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

TEST_F(CrossFade, APlayCutsAFadeShort) {
  animator->CrossFade("run", 0.5f);
  // A third of the fade has passed, a mix of about leg 0.67 and arm 53. Play must discard the fade
  // at once, so the next step shows the pure idle pose with nothing left of run.
  w.Step(10);
  animator->Play("idle");
  EXPECT_FALSE(animator->IsInTransition(0));
  w.Step();
  EXPECT_FLOAT_EQ(LegX(), 0);
  EXPECT_NEAR(ArmZ(), 80, 1e-2f);
}

}  // namespace
