// The runner on a small fixture track: a floor 4 wide with walls on both sides up to z = 20, then a
// floor 3 lower.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Layers.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/runtime/DefaultLoaders.h"
#include "game/GameTypes.h"
#include "game/boot/GMSettings.h"
#include "game/boot/LoadManager.h"
#include "game/runner/Player.h"
#include "tests/support/TestWorld.h"

namespace {

using game::Actor;
using game::Player;

// A real runner with collider and rigidbody on a small track. The upper floor's top is at y 0, its
// wall faces are at x -2 and 2, and it ends at z 20; the lower floor's top is at y -3. The level
// itself is only a callback that reads gameState, so a test changes the level by assigning to that
// field.
class RunnerTrack : public ::testing::Test {
 protected:
  RunnerTrack() {
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    engine::Screen::SetSize(540, 960);
    Box("Floor", {0, -0.5f, 10}, {4, 1, 20});
    Box("Lower floor", {0, -3.5f, 35}, {4, 1, 30});
    Box("Left wall", {-2.5f, 1, 10}, {1, 2, 20});
    Box("Right wall", {2.5f, 1, 10}, {1, 2, 20});
  }
  // The screen size is global and several tests change it, so it is put back for whatever runs
  // next.
  ~RunnerTrack() override { engine::Screen::SetSize(540, 960); }

  engine::GameObject* Box(const std::string& name, engine::Vec3 pos, engine::Vec3 size) {
    engine::GameObject* box = w.Make(name);
    box->SetLayer(engine::Layers::NameToLayer("Ground"));
    box->transform().SetPosition(pos);
    box->AddComponent<engine::BoxCollider>()->size = size;
    return box;
  }

  /// A runner at `pos` on the floor, facing +Z, in a level that is being played.
  Player* Runner(engine::Vec3 pos = {0, 0, 2}) {
    engine::GameObject* go = w.Make("Player");
    go->SetLayer(engine::Layers::NameToLayer("Player"));
    go->transform().SetPosition(pos);
    go->AddComponent<engine::CapsuleCollider>([](engine::CapsuleCollider& c) {
      c.radius = 0.3f;
      c.height = 1.9f;
      // Half of the height 1.9, which puts the bottom of the capsule at the object's own position.
      // A runner placed at y 0 therefore stands exactly on the floor.
      c.center = {0, 0.95f, 0};
    });
    // With rotation frozen, contacts with floor and walls cannot tip the capsule over; turning is
    // left to the runner's own code.
    go->AddComponent<engine::Rigidbody>(
        [](engine::Rigidbody& r) { r.constraints = engine::RigidbodyConstraints::FreezeRotation; });
    Player* p = go->AddComponent<Player>([&](Player& player) {
      player.speed = 5;
      player.level.gameState = [this] { return gameState; };
    });
    w.Step(2);
    return p;
  }

  // A finger for calling the runner's handlers directly. It carries only a movement in screen
  // pixels and has the index 0, so Drag(0) serves for putting the finger down and for lifting it.
  static engine::Finger Drag(float dx) {
    engine::Finger f;
    f.index = 0;
    f.screenDelta = {dx, 0};
    return f;
  }

  // Declared before the world and so destroyed after it: the runner's callback reads this field
  // for as long as the world lives.
  int gameState = Player::kGameGaming;
  testing_support::TestWorld w;
};

// Raw touches handed to the world's finger input on the next frame.
class PushedTouches : public engine::InputSource {
 public:
  // Handed over once at the next poll and then cleared, so a test has to fill it again for each
  // frame that should have touches.
  std::vector<engine::RawTouch> pending;
  void Poll(int, double, std::vector<engine::RawTouch>& out) override {
    out.insert(out.end(), pending.begin(), pending.end());
    pending.clear();
  }
};

// Unlike the other tests, this one sends touches through the input system, so it also covers how
// the runner subscribes to fingers and stops listening.
TEST_F(RunnerTrack, RealFingersReachTheRunnerOnlyWhileItIsEnabled) {
  gameState = Player::kGameNone;
  Player* p = Runner();
  p->level.startLevel = [this] { gameState = Player::kGameGaming; };
  // The input system takes ownership of the source. The reference it returns is how the test goes
  // on feeding touches.
  auto& touches = static_cast<PushedTouches&>(
      engine::InputSystem::Current()->AddSource(std::make_unique<PushedTouches>()));
  touches.pending = {{0, engine::RawTouch::Down, {270, 300}}};
  w.Step();
  EXPECT_EQ(p->m_state, Actor::State::Running) << "the first touch starts the run";
  EXPECT_EQ(p->trackedFinger, 0);
  touches.pending = {{0, engine::RawTouch::Move, {297, 300}}};
  // Moving from x 270 to 297 is 27 px, a drag to the right, and a drag leans the runner by a fixed
  // 30 degrees.
  w.Step();
  EXPECT_FLOAT_EQ(p->rotateY, 30) << "27 px on a 540-wide screen leans right";
  p->SetEnabled(false);
  touches.pending = {{0, engine::RawTouch::Up, {297, 300}}};
  w.Step();
  EXPECT_EQ(p->trackedFinger, 0) << "a disabled runner does not hear the finger go up";
  p->SetEnabled(true);
  // A different finger goes down and up in one frame. Whatever becomes of the stale finger 0, no
  // finger may be tracked afterwards; otherwise the runner would keep waiting for a lift it never
  // heard.
  touches.pending = {{1, engine::RawTouch::Down, {100, 100}}, {1, engine::RawTouch::Up, {100, 100}}};
  w.Step();
  EXPECT_EQ(p->trackedFinger, -1);
}

// At 16:9 the field of view stays as it was set, whatever the resolution. On the much taller 720 x
// 2160 screen the 50 degrees grow to about 63.9.
TEST_F(RunnerTrack, TallScreensWidenTheFollowCamera) {
  const std::vector<std::tuple<int, int, float>> screens = {
      {720, 1280, 1.0f}, {720, 2160, 1.2782222f}, {540, 960, 1.0f}};
  for (auto [width, height, factor] : screens) {
    // The size is set before the runner exists, because the camera is adjusted as the new runner
    // starts up.
    engine::Screen::SetSize(width, height);
    engine::GameObject* cam = w.Make("CM vcam");
    auto* vcam =
        cam->AddComponent<engine::VirtualCamera>([](engine::VirtualCamera& v) { v.fieldOfView = 50; });
    engine::GameObject* go = w.Make("Player");
    go->AddComponent<Player>([&](Player& p) { p.virtualCamera = vcam; });
    w.Step();
    EXPECT_NEAR(vcam->fieldOfView, 50 * factor, 1e-3f) << width << "x" << height;
    // Runner and camera are removed and a step is run, so that the next size is tested with a
    // fresh pair and nothing is widened twice.
    w->Destroy(go);
    w->Destroy(cam);
    w.Step();
  }
}

struct DragCase {
  int screenWidth;
  float pixels;
  float expectedDelta;  // in 720-wide units
  float expectedLean;
};

class RunnerDrag : public RunnerTrack, public ::testing::WithParamInterface<DragCase> {};

TEST_P(RunnerDrag, MovesAreMeasuredOnA720WideScreenAndLeanTheRunner) {
  const DragCase& c = GetParam();
  engine::Screen::SetSize(c.screenWidth, c.screenWidth * 16 / 9);
  Player* p = Runner();
  p->SetState(Actor::State::Running);
  // A movement counts only for a finger the runner already tracks, so the touch has to come first.
  p->OnFingerDown(Drag(0));
  p->OnFingerUpdate(Drag(c.pixels));
  // Pixels are scaled by 720 / screen width: 27 px on a 540-wide screen give 36, and on a
  // 1080-wide screen 18. The lean depends only on the direction, which is why both give 30.
  EXPECT_FLOAT_EQ(p->screenDelta, c.expectedDelta);
  EXPECT_FLOAT_EQ(p->rotateY, c.expectedLean);
}

// The last rows are the bad inputs. NaN and infinity count as no movement at all, and a huge but
// finite value is cut to 720, one full screen width.
INSTANTIATE_TEST_SUITE_P(Screens, RunnerDrag,
                         ::testing::Values(DragCase{540, 27, 36, 30}, DragCase{1080, 27, 18, 30},
                                           DragCase{720, -50, -50, -30}, DragCase{720, 0, 0, 0},
                                           DragCase{720, std::numeric_limits<float>::quiet_NaN(), 0, 0},
                                           DragCase{720, std::numeric_limits<float>::infinity(), 0, 0},
                                           DragCase{360, 1e9f, 720, 30}));

TEST_F(RunnerTrack, AMoveTowardsANearWallIsDroppedAndTheLeanStaysStraight) {
  Player* p = Runner({1.75f, 0, 2});  // the right wall's face is 0.25 away
  p->SetState(Actor::State::Running);
  p->OnFingerDown(Drag(0));
  p->OnFingerUpdate(Drag(40));
  // Checked without a step in between, so the move has to be refused when the finger reports it
  // and not later in physics.
  EXPECT_EQ(p->screenDelta, 0);
  EXPECT_EQ(p->rotateY, 0);
  p->OnFingerUpdate(Drag(-40));
  EXPECT_LT(p->screenDelta, 0) << "away from the wall is fine";
  w.Step(2);  // a physics step uses up the movement
  p->OnFingerUpdate(Drag(0));
  EXPECT_EQ(p->rotateY, 0) << "a finger resting still straightens the runner";
}

// Each condition is broken alone while the others hold, and the finger stays down throughout, so a
// refusal can only come from the condition under test.
TEST_F(RunnerTrack, SteeringNeedsAPlayedLevelAndNoShield) {
  Player* p = Runner();
  p->SetState(Actor::State::Running);
  p->OnFingerDown(Drag(0));
  gameState = Player::kGameNone;
  p->OnFingerUpdate(Drag(40));
  EXPECT_EQ(p->screenDelta, 0);
  gameState = Player::kGameGaming;
  p->SetSheildTouch(true);
  p->OnFingerUpdate(Drag(40));
  EXPECT_EQ(p->screenDelta, 0);
  p->SetSheildTouch(false);
  p->SetState(Actor::State::Boarding);
  p->OnFingerUpdate(Drag(40));
  EXPECT_EQ(p->screenDelta, 0);
}

TEST_F(RunnerTrack, TheFirstTouchStartsTheLevelAndTheRunnerRunsAndSteers) {
  gameState = Player::kGameNone;
  Player* p = Runner();
  int starts = 0;
  // The callback has to switch the level to playing itself, as the runner only asks for the start
  // and then reads the state back.
  p->level.startLevel = [&] {
    ++starts;
    gameState = Player::kGameGaming;
  };
  EXPECT_EQ(p->m_state, Actor::State::Idle);
  engine::Finger overUi = Drag(0);
  overUi.isOverGui = true;
  p->OnFingerDown(overUi);
  EXPECT_EQ(starts, 0) << "a finger over the UI does not start the level";
  p->OnFingerUp(overUi);
  p->OnFingerDown(Drag(0));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(p->m_state, Actor::State::Running);
  w.RunFor(1.0f);
  engine::Vec3 at = p->transform().position();
  EXPECT_NEAR(at.z, 2 + 5 * 1.0f, 0.8f) << "about speed x time forward";
  EXPECT_NEAR(at.x, 0, 1e-3f);
  EXPECT_EQ(p->m_state, Actor::State::Running);
  p->touchSensitivity = 40;
  // Each drag of 6 px counts as 6 * 720 / 540 = 8 units and is followed by a step that uses it up.
  for (int i = 0; i < 20; ++i) {
    p->OnFingerUpdate(Drag(6));
    w.Step();
  }
  EXPECT_GT(p->transform().position().x, 0.3f) << "a drag to the right moves the runner right";
  // The wall's face is at x 2 and the capsule's radius is 0.3, so the centre can get to about 1.7;
  // the limit leaves a little slack.
  EXPECT_LT(p->transform().position().x, 1.8f) << "and the wall keeps it on the floor";
}

TEST_F(RunnerTrack, RunningOffTheEndGlidesAndOnlyTheLandingRuleMakesItRunAgain) {
  Player* p = Runner({0, 0, 17});
  p->SetState(Actor::State::Running);
  bool glided = false;
  // From z 17 the edge is 3 away, about 0.6 s at speed 5. The step limit only keeps the loop from
  // running forever if the glide never starts.
  for (int i = 0; i < 60 && !glided; ++i) {
    w.Step();
    glided = p->m_state == Actor::State::Gliding;
  }
  ASSERT_TRUE(glided);
  EXPECT_FALSE(p->IsOnGround());
  w.RunFor(2.0f);
  EXPECT_TRUE(p->IsOnGround()) << "down on the lower floor";
  // The boxes here have the Ground layer but no tag, while the landing rule goes by tag. The probe
  // therefore finds ground and the state still stays Gliding.
  EXPECT_EQ(p->m_state, Actor::State::Gliding) << "touching ground alone does not end the glide";
}

TEST_F(RunnerTrack, GroundProbesUseTheMiddleThenEitherSideAndReadDownhill) {
  Player* p = Runner({0, 0, 2});
  // Starts as true so that the false expected below must have been written by the probe. In the
  // same way the last probe has to clear the true left by the ramp.
  bool downhill = true;
  EXPECT_TRUE(p->IsOnGround(downhill));
  EXPECT_FALSE(downhill);
  // The ramp is 0.4 wide and reaches from x -0.2 to 0.2. At x -0.3 the middle ray misses it by
  // 0.1, and at -1.5 the side rays miss it as well.
  engine::GameObject* ramp = Box("Ramp", {0, -0.5f, 30}, {0.4f, 1, 2});
  ramp->SetTag("Downhill");
  // Over the gap but 0.3 to the left of the ramp's centre: only the right-hand ray hits it.
  p->transform().SetPosition({-0.3f, 0, 30});
  w.Step();
  EXPECT_TRUE(p->IsOnGround(downhill));
  EXPECT_TRUE(downhill);
  p->transform().SetPosition({-1.5f, 0, 30});
  w.Step();
  EXPECT_FALSE(p->IsOnGround(downhill));
  EXPECT_FALSE(downhill);
}

// One way of steering through a corner, with the range in which the distance to the pivot must
// stay at every step.
struct CornerCase {
  const char* what;
  float startDistance;  // from the pivot, on the runner's right
  float steer;          // screenDelta fed each frame (positive: towards the pivot)
  float minDistance, maxDistance;
};

class RunnerCorner : public RunnerTrack, public ::testing::WithParamInterface<CornerCase> {};

// A turn is under way as long as targetPos is not zero. With 2 degrees per step it must take 90 /
// 2 = 45 steps, whichever way the runner steers, and at its end it clears the target, the move
// speed and the shield.
TEST_P(RunnerCorner, TurnsExactlyNinetyDegreesInTwoDegreeStepsWithinTheDistanceLimits) {
  const CornerCase& c = GetParam();
  Player* p = Runner({0, 0, 10});
  p->SetState(Actor::State::Running);
  p->touchSensitivity = 60;
  const engine::Vec3 pivot{c.startDistance, 0, 10};
  p->targetPos = pivot;
  p->changeDirAngleSpeed = 2;
  p->changeDirMoveSpeed = 90;
  // The turn is set up by hand instead of by touching a marker, so the shield and a held finger
  // have to be supplied here too.
  p->SetSheildTouch(true);
  p->trackedFinger = 0;
  int steps = 0;
  float lastYaw = 0;
  while (p->targetPos != engine::Vec3(0) && steps < 200) {
    EXPECT_TRUE(p->IsSheildTouch()) << "the shield holds until the turn ends";
    // Fed anew each time because a physics step uses the movement up.
    p->screenDelta = c.steer;
    p->FixedUpdate();  // one physics step, by hand so they can be counted
    ++steps;
    float yaw = p->transform().eulerAngles().y;
    EXPECT_NEAR(yaw - lastYaw, 2.0f, 1e-3f) << "step " << steps;
    lastYaw = yaw;
    engine::Vec3 d = p->transform().position() - pivot;
    // Measured on the ground plane only, so a change in height cannot affect the limits.
    float distance = std::sqrt(d.x * d.x + d.z * d.z);
    EXPECT_GE(distance, c.minDistance) << "step " << steps;
    EXPECT_LE(distance, c.maxDistance) << "step " << steps;
  }
  EXPECT_EQ(steps, 45);
  EXPECT_NEAR(p->transform().eulerAngles().y, 90, 1e-3f);
  EXPECT_FALSE(p->IsSheildTouch());
  EXPECT_EQ(p->changeDirMoveSpeed, 0);
}

// Without steering the radius of 4 may not drift. Steering inwards from 3.5 must come to a stop
// near 3, and outwards from 6 near 6.7; the bounds allow a small overshoot of 0.05.
INSTANTIATE_TEST_SUITE_P(
    Pivots, RunnerCorner,
    ::testing::Values(CornerCase{"no steering keeps the radius", 4, 0, 4 - 1e-3f, 4 + 1e-3f},
                      CornerCase{"towards the pivot stops near 3", 3.5f, 30, 2.95f, 3.5f + 1e-3f},
                      CornerCase{"away from the pivot stops near 6.7", 6, -30, 6 - 1e-3f, 6.75f}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return n;
    });

// A corner marker ("Point") under its pivot, facing the way out of the corner.
struct PointCase {
  const char* what;
  float pivotX;      // the pivot's x; the marker sits at x 0 above the road, z 6
  float markerYaw;   // degrees; 0 faces the runner's own way
  bool turning;      // a turn is already under way
  float angleSpeed;  // expected changeDirAngleSpeed (0: ignored)
};

class RunnerPoint : public RunnerTrack, public ::testing::WithParamInterface<PointCase> {};

TEST_P(RunnerPoint, StartsAQuarterTurnAboutThePivotOnTheSideTheMarkerFaces) {
  const PointCase& c = GetParam();
  Player* p = Runner({0, 0, 5.5f});
  engine::GameObject* pivot = w.Make("Pivot");
  pivot->transform().SetPosition({c.pivotX, 0, 6});
  engine::GameObject* marker = w.Make("Point");
  marker->SetTag("Point");
  marker->transform().SetParent(&pivot->transform());
  // Set after the parent, as a world position, so the marker stays on the road at x 0 wherever the
  // pivot is.
  marker->transform().SetPosition({0, 0.5f, 6});
  marker->transform().SetRotation(engine::math::Euler({0, c.markerYaw, 0}));
  auto* box = marker->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) {
    b.isTrigger = true;
    b.size = {0.5f, 1, 4};
  });
  const engine::Vec3 earlier{1, 0, 1};
  // Any target other than zero means a turn is already under way, so this is enough to imitate
  // one.
  if (c.turning) p->targetPos = earlier;
  p->OnTriggerEnter(box);
  // An ignored marker must leave the target as it was and stay enabled, so that it can still act
  // on a later contact.
  if (c.angleSpeed == 0) {
    EXPECT_EQ(p->targetPos, c.turning ? earlier : engine::Vec3(0));
    EXPECT_TRUE(box->enabled());
    return;
  }
  EXPECT_EQ(p->targetPos, engine::Vec3(c.pivotX, 0, 6));
  EXPECT_EQ(p->changeDirAngleSpeed, c.angleSpeed);
  // A quarter turn of 90 degrees at 2 per step takes 45 steps, so the move speed is the step times
  // 45: 90 to the right, -90 to the left.
  EXPECT_EQ(p->changeDirMoveSpeed, c.angleSpeed * 45);
  EXPECT_FALSE(box->enabled()) << "a marker turns the runner once";
}

// The sign of the turn follows the side the marker faces. The row with 5 degrees shows that a
// marker pointing roughly the runner's own way is ignored, not only one that is exactly aligned.
INSTANTIATE_TEST_SUITE_P(Markers, RunnerPoint,
                         ::testing::Values(PointCase{"right corner turns right", 2, 90, false, 2},
                                           PointCase{"left corner turns left", -2, -90, false, -2},
                                           PointCase{"marker facing the runner's way is ignored", 2, 5, false,
                                                     0},
                                           PointCase{"a turn under way is not restarted", 2, 90, true, 0}),
                         [](const auto& info) {
                           std::string n = info.param.what;
                           for (char& ch : n) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

TEST_F(RunnerTrack, LiftingTheFingerWinsOnlyWhenTheSettingAsksAndNotWhileJumpingRollingOrShielded) {
  Player* p = Runner();
  // Plays one touch and lift in the given state and reports whether it won. The state is written
  // straight to the field and put back to Running afterwards, so a win in one call does not spoil
  // the next.
  auto win = [&](Actor::State state, bool shield) {
    p->m_state = state;
    p->SetSheildTouch(shield);
    p->OnFingerDown(Drag(0));
    p->OnFingerUp(Drag(0));
    bool won = p->m_state == Actor::State::Win;
    p->m_state = Actor::State::Running;
    p->SetSheildTouch(false);
    return won;
  };
  testing_support::TempDir dir;
  engine::AssetCatalogue catalogue(dir.path());
  engine::InstallDefaultLoaders(w.world(), catalogue);
  for (bool setting : {false, true}) {
    dir.Write("resources/GMSettings.asset.json",
              std::string(R"({"type": "GMSettings", "fields": {"isMouseUpGameOver": )") +
                  (setting ? "true" : "false") + "}}");
    // Both the cached settings and the loaded asset must go, or the second round would still see
    // the false from the first file.
    game::GMSettings::Reset();
    catalogue.UnloadUnused();
    ASSERT_TRUE(game::GMSettings::Instance());
    EXPECT_EQ(win(Actor::State::Running, false), setting);
    EXPECT_FALSE(win(Actor::State::JumpUp, false));
    EXPECT_FALSE(win(Actor::State::Boarding, false));
    EXPECT_FALSE(win(Actor::State::Running, true));
    // The last lift was refused because of the shield, yet the finger must be released and its
    // movement cleared all the same.
    EXPECT_EQ(p->trackedFinger, -1);
    EXPECT_EQ(p->screenDelta, 0);
  }
  // The settings are shared by the whole process, so the true from the last round must not reach
  // other tests.
  game::GMSettings::Reset();
}

}  // namespace
