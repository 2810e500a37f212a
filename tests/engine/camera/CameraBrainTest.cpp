// The follow rig: a virtual camera follows its target by its offset, the brain drives the real
// camera from the live virtual camera, blends between cameras, and runs at the timings it is set to.
#include <gtest/gtest.h>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeOf.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

/// Moves its object along +Z at a steady speed in every per-frame update.
class Walker : public Component {
  ENGINE_COMPONENT(Walker, Component)
 public:
  float speed = 6.0f;
  void Update() override { transform().Translate({0, 0, speed * Time::deltaTime()}, Space::World); }
};
ENGINE_DEFINE_COMPONENT(Walker)

void ExpectNear(Vec3 a, Vec3 b, float eps, const std::string& what = "") {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

class Rig : public ::testing::Test {
 protected:
  Rig() {
    GameObject* cam = w.Make("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    brain = cam->AddComponent<CameraBrain>();
    target = w.Make("Runner");
  }
  VirtualCamera* MakeVcam(const std::string& name, Vec3 offset, int priority, Vec3 damping = {0, 0, 0}) {
    GameObject* go = w.Make(name);
    auto* v = go->AddComponent<VirtualCamera>();
    v->follow = &target->transform();
    v->transposer.followOffset = offset;
    v->transposer.damping = damping;
    v->priority = priority;
    return v;
  }
  Vec3 CameraPos() const { return camera->transform().position(); }

  testing_support::TestWorld w;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
  GameObject* target = nullptr;
};

TEST_F(Rig, FollowsTheTargetByItsOffsetTurningWithItsHeading) {
  MakeVcam("vcam", {0, 3, -6}, 10);
  target->transform().SetPosition({2, 1, 10});
  target->transform().SetEulerAngles({0, 90, 0});  // facing +X
  w.Step();
  ExpectNear(CameraPos(), Vec3(2 - 6, 1 + 3, 10), 1e-4f, "offset behind the target's heading");
  // Pitching the target does not tilt the offset: it stays upright.
  target->transform().SetEulerAngles({30, 90, 0});
  w.Step(3);
  ExpectNear(CameraPos(), Vec3(-4, 4, 10), 1e-4f);
}

TEST_F(Rig, BindingModes) {
  struct Case {
    TransposerBinding mode;
    Vec3 expected;
  };
  VirtualCamera* v = MakeVcam("vcam", {0, 0, -5}, 10);
  target->transform().SetEulerAngles({-60, 90, 0});  // heading +X, nose 60 degrees up
  for (const Case& c : {Case{TransposerBinding::WorldSpace, {0, 0, -5}},
                        Case{TransposerBinding::LockToTargetWithWorldUp, {-5, 0, 0}},
                        Case{TransposerBinding::LockToTarget, {-2.5f, -4.3301f, 0}}}) {
    v->transposer.bindingMode = c.mode;
    v->ForceSnap();
    w.Step();
    ExpectNear(CameraPos(), c.expected, 1e-3f, EnumNames<TransposerBinding>::names[static_cast<int>(c.mode)]);
  }
}

TEST_F(Rig, DampingClosesMostOfAGapInItsTime) {
  VirtualCamera* v = MakeVcam("vcam", {0, 0, -5}, 10, {0.5f, 0.5f, 0.5f});
  brain->updateMethod = CameraUpdateTiming::LateUpdate;
  w.Step();  // first update snaps
  ExpectNear(CameraPos(), Vec3(0, 0, -5), 1e-4f);
  target->transform().SetPosition({4, 0, 0});
  w.Step();
  float moved = CameraPos().x;
  EXPECT_GT(moved, 0.0f);
  EXPECT_LT(moved, 2.0f) << "one frame covers only part of the gap";
  w.RunFor(0.5f - 1.0f / 60.0f);
  EXPECT_NEAR(CameraPos().x, 4.0f * 0.99f, 0.02f) << "99% of the gap after the damping time";
  // A snap request jumps the rest.
  target->transform().SetPosition({10, 0, 0});
  v->ForceSnap();
  w.Step();
  ExpectNear(CameraPos(), Vec3(10, 0, -5), 1e-4f);
}

TEST_F(Rig, LooksAtItsLookAtTarget) {
  VirtualCamera* v = MakeVcam("vcam", {0, 4, -6}, 10);
  GameObject* look = w.Make("Look");
  look->transform().SetPosition({0, 1, 4});
  v->lookAt = &look->transform();
  w.Step();
  Vec3 forward = camera->transform().forward();
  ExpectNear(forward, math::Normalize(Vec3(0, 1, 4) - Vec3(0, 4, -6)), 1e-4f);
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 1, 4}).x, Screen::width() * 0.5f, 0.01f);
}

TEST_F(Rig, HighestPriorityIsLiveAndTheLastEnabledWinsATie) {
  VirtualCamera* a = MakeVcam("a", {0, 0, -5}, 10);
  VirtualCamera* b = MakeVcam("b", {0, 0, -9}, 5);
  brain->SetDefaultBlendTime(0);
  w.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  b->priority = 20;
  w.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  ExpectNear(CameraPos(), Vec3(0, 0, -9), 1e-4f, "blend time 0 cuts");
  b->priority = 10;
  a->SetEnabled(false);
  a->SetEnabled(true);  // re-enabled last: wins the tie
  w.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), a);
  a->SetEnabled(false);
  b->SetEnabled(false);
  Vec3 before = CameraPos();
  w.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  ExpectNear(CameraPos(), before, 0, "with no live camera the camera stays put");
}

TEST_F(Rig, BlendsBetweenCamerasOverTheDefaultTime) {
  brain->updateMethod = CameraUpdateTiming::LateUpdate;
  brain->blendUpdateMethod = CameraUpdateTiming::LateUpdate;
  brain->defaultBlendStyle = CameraBlendStyle::Linear;
  brain->SetDefaultBlendTime(1.0f);
  VirtualCamera* a = MakeVcam("a", {0, 0, -4}, 10);
  VirtualCamera* b = MakeVcam("b", {0, 8, -4}, 5);
  a->fieldOfView = 40;
  b->fieldOfView = 80;
  w.Step();
  ExpectNear(CameraPos(), Vec3(0, 0, -4), 1e-4f);
  b->priority = 20;
  w.Step(30);  // half a second into the blend
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_NEAR(brain->BlendProgress(), 0.5f, 1e-3f);
  EXPECT_NEAR(CameraPos().y, 4.0f, 1e-2f);
  EXPECT_NEAR(camera->fieldOfView, 60.0f, 0.1f) << "the field of view blends too";
  // Switching back mid-blend blends from where the camera is now.
  b->priority = 5;
  w.Step();
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_NEAR(CameraPos().y, 4.0f, 0.1f) << "no jump when a blend is interrupted";
  w.RunFor(1.0f);
  EXPECT_FALSE(brain->IsBlending());
  ExpectNear(CameraPos(), Vec3(0, 0, -4), 1e-4f);
  EXPECT_NEAR(camera->fieldOfView, 40.0f, 1e-4f);
}

TEST_F(Rig, EaseInOutStartsAndEndsSlowly) {
  brain->blendUpdateMethod = CameraUpdateTiming::LateUpdate;
  brain->SetDefaultBlendTime(1.0f);
  MakeVcam("a", {0, 0, -4}, 10);
  VirtualCamera* b = MakeVcam("b", {0, 10, -4}, 5);
  w.Step();
  b->priority = 20;
  w.Step(6);  // a tenth of the way in time
  EXPECT_LT(CameraPos().y, 10.0f * 0.1f * 0.5f);
  w.Step(24);
  EXPECT_NEAR(CameraPos().y, 5.0f, 0.05f) << "half way at half time";
}

// Which frames move the camera when the target moves every frame: at 60 frames a second and 50 fixed
// steps, some frames have no fixed step, and a fixed-step rig then stands still on those frames.
TEST_F(Rig, UpdateTimingCanBeSwitchedAtRunTime) {
  target->AddComponent<Walker>();
  MakeVcam("vcam", {0, 0, -5}, 10);
  brain->updateMethod = CameraUpdateTiming::FixedUpdate;
  w.Step(3);  // past the first fixed step, which sees the target where the first frame left it
  int stillFrames = 0, framesWithoutStep = 0, exactFrames = 0;
  for (int i = 0; i < 60; ++i) {
    Vec3 before = CameraPos();
    double fixedBefore = w->time().fixedTime;
    w.Step();
    if (w->time().fixedTime == fixedBefore) ++framesWithoutStep;
    if (CameraPos() == before) ++stillFrames;
    if (std::abs(CameraPos().z - (target->transform().position().z - 5)) < 1e-4f) ++exactFrames;
  }
  EXPECT_GE(framesWithoutStep, 9) << "60 frames hold about 50 fixed steps";
  EXPECT_EQ(stillFrames, framesWithoutStep) << "the camera moves exactly on frames with a fixed step";
  EXPECT_LT(exactFrames, 60) << "the camera lags the per-frame mover between steps";

  brain->updateMethod = CameraUpdateTiming::LateUpdate;
  stillFrames = exactFrames = 0;
  for (int i = 0; i < 60; ++i) {
    Vec3 before = CameraPos();
    w.Step();
    if (CameraPos() == before) ++stillFrames;
    if (std::abs(CameraPos().z - (target->transform().position().z - 5)) < 1e-4f) ++exactFrames;
  }
  EXPECT_EQ(stillFrames, 0);
  EXPECT_EQ(exactFrames, 60) << "late-frame updates see the target where it ended the frame";
}

TEST_F(Rig, BlendTimingAdvancesByFixedStepsOrFrames) {
  MakeVcam("a", {0, 0, -4}, 10);
  VirtualCamera* b = MakeVcam("b", {0, 10, -4}, 5);
  brain->SetDefaultBlendTime(10.0f);  // long enough to watch both timings
  w.Step();
  b->priority = 20;
  w.Step();
  ASSERT_TRUE(brain->IsBlending());
  for (CameraUpdateTiming timing : {CameraUpdateTiming::FixedUpdate, CameraUpdateTiming::LateUpdate}) {
    brain->blendUpdateMethod = timing;
    const char* name = EnumNames<CameraUpdateTiming>::names[static_cast<int>(timing)];
    for (int i = 0; i < 30; ++i) {
      float before = brain->BlendProgress();
      double fixedBefore = w->time().fixedTime;
      w.Step();
      float advanced = (brain->BlendProgress() - before) * 10.0f;  // seconds of blend this frame
      double fixedSpent = w->time().fixedTime - fixedBefore;
      float expected =
          timing == CameraUpdateTiming::FixedUpdate ? static_cast<float>(fixedSpent) : 1.0f / 60.0f;
      ASSERT_NEAR(advanced, expected, 1e-4f) << name << " frame " << i;
    }
  }
}

}  // namespace
}  // namespace engine
