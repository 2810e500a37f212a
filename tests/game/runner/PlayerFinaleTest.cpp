// The bed at the end of a level and the three finale actions, with and without an ending stage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/TypeOf.h"
#include "game/level/LevelSeams.h"
#include "tests/game/runner/ContactFixture.h"

namespace {

using game::Actor;
using runnertest::ContactFixture;

// Stands in for the ending stage's partner. It plays nothing and instead appends a word per call,
// so a test that compares the whole list with one entry also fails on a second or a wrong call.
class TestEnding : public engine::Component, public game::FinaleEnding {
  ENGINE_COMPONENT(TestEnding, engine::Component)
 public:
  std::vector<std::string> played;
  // Filled in by Bed() with a child of the stage. The photo action walks the runner to this point,
  // not to the bed's seat.
  engine::Ref<engine::Transform> stand;
  void PlayPoseDanceAnimation() override { played.push_back("dance"); }
  void PlayPoseKissAnimation() override { played.push_back("kiss"); }
  void PlayPoseAnimation() override { played.push_back("pose"); }
  engine::Transform* PlayerStandPosePosition() override { return stand.get(); }
};

// Records the chooser's calls as flags. Show() leaves photoPanel alone, so a panel opened too
// early stays visible to the checks until ResetUI().
class TestChooser : public engine::Component, public game::ActionSelector {
  ENGINE_COMPONENT(TestChooser, engine::Component)
 public:
  // What the player sees of the chooser.
  bool shown = false;
  bool cameraIcon = false;
  bool photoPanel = false;
  void ResetUI() override { shown = cameraIcon = photoPanel = false; }
  void Show(bool withCameraIcon) override {
    shown = true;
    cameraIcon = withCameraIcon;
  }
  void ShowPhotoPanel() override { photoPanel = true; }
};

}  // namespace

// The macros stand at global scope, where the names from the unnamed namespace above are still
// visible. The namespace is then reopened for the tests.
ENGINE_DEFINE_COMPONENT(TestEnding)
ENGINE_DEFINE_COMPONENT(TestChooser)

namespace {

// Adds a chooser to the contact world, so touching a bed waits for an action instead of running
// into the timed dance. The tests at the end that need no chooser use ContactFixture directly.
class Finale : public ContactFixture {
 protected:
  void SetUp() override {
    engine::TypeRegistry::Global().Add<TestEnding>();
    engine::TypeRegistry::Global().Add<TestChooser>();
    ContactFixture::SetUp();
    // A skip or fatal failure in the base SetUp returns from that function alone. Without this
    // check the chooser would be built in a world that was not fully set up.
    if (IsSkipped() || HasFatalFailure()) return;
    chooser = w.Make("ActionSelector")->AddComponent<TestChooser>();
  }

  /// A bed at z 4 with its sit-down points, optionally inside an ending stage.
  engine::BoxCollider* Bed(bool withEnding, bool modelPoint = true) {
    // The parent object exists in both variants. Without an ending it merely lacks the component,
    // so the presence of TestEnding is what differs between the two.
    engine::GameObject* stage = w.Make("Ending");
    if (withEnding) {
      ending = stage->AddComponent<TestEnding>();
      engine::GameObject* stand = w.Make("standPose", stage);
      stand->transform().SetPosition({-2, 0, 6});
      ending->stand = &stand->transform();
    }
    engine::BoxCollider* bed = Trigger("Bed", {0, 0.5f, 4}, stage);
    w.Make("SitdownPoint", &bed->gameObject())->transform().SetPosition({1, 0.4f, 6});
    if (modelPoint) {
      // The name is built from the model the runner currently shows, so a bed must be made after
      // the runner has its model. The two points differ in x (1 and 2), which lets a test tell
      // from the position alone which one was taken.
      w.Make("SitdownPoint_" + p->fbxTf->gameObject().name(), &bed->gameObject())
          ->transform()
          .SetPosition({2, 0.4f, 6});
    }
    return bed;
  }

  TestChooser* chooser = nullptr;
  TestEnding* ending = nullptr;
};

TEST_F(Finale, TheBedStopsTheRunnerAndOffersTheActions) {
  for (bool withEnding : {false, true}) {
    for (bool modelPoint : {true, false}) {
      // The passes share one runner, which the previous bed left in Boarding with its shield flag
      // set. Each pass therefore starts again from a running runner.
      p->ReInit();
      p->SetState(Actor::State::Running);
      // Cleared by hand so that a true flag below can come only from this pass's bed.
      chooser->ResetUI();
      p->OnTriggerEnter(Bed(withEnding, modelPoint));
      EXPECT_EQ(p->m_state, Actor::State::Boarding);
      EXPECT_TRUE(p->IsSheildTouch());
      EXPECT_TRUE(chooser->shown);
      EXPECT_EQ(chooser->cameraIcon, withEnding) << "the photo action needs the ending's partner";
      EXPECT_FALSE(chooser->photoPanel);
      EXPECT_EQ(p->bedSitdownPosition, engine::Vec3(modelPoint ? 2 : 1, 0.4f, 6))
          << "the model's own point first, else \"SitdownPoint\"";
      EXPECT_EQ(p->Ending() != nullptr, withEnding);
    }
  }
}

TEST_F(Finale, DancingWinsAtOnceWithTheStateEntry) {
  for (bool withEnding : {false, true}) {
    p->ReInit();
    p->SetState(Actor::State::Running);
    // The gold is held statically and outlives ReInit(), so the 100 from the first pass would
    // otherwise leak into the second.
    game::DataManager::SetLevelWaitToGainGold(0);
    p->OnTriggerEnter(Bed(withEnding));
    // No frame is stepped between the choice and the checks, so state, win type and gold must all
    // be set inside this call.
    p->SelctToPlayAction(1);
    EXPECT_EQ(p->m_state, Actor::State::Win);
    EXPECT_FLOAT_EQ(AnimatorFloat("winType"), withEnding ? 5 : 4);
    EXPECT_EQ(game::DataManager::LevelWaitToGainGold(), 100);
    // The pointer is assigned only when Bed() is asked for an ending, so it is read only in that
    // pass. Each such bed makes a fresh TestEnding with an empty list.
    if (withEnding) {
      EXPECT_EQ(ending->played, std::vector<std::string>{"dance"});
    }
  }
}

TEST_F(Finale, TheKissWalksToTheBedAndWinsWithoutTheWinEntry) {
  p->OnTriggerEnter(Bed(false));
  game::DataManager::SetLevelWaitToGainGold(0);
  const engine::Vec3 from = p->transform().position();
  p->SelctToPlayAction(2);
  EXPECT_EQ(p->m_state, Actor::State::Running);
  engine::Vec3 target = p->bedSitdownPosition;
  // The walk is level: the seat's height of 0.4 is replaced by the runner's own, so neither the
  // distance nor the end point includes a climb.
  target.y = from.y;
  // The walk goes at half the running speed. At a speed of 5, for example, 10 units take 10 / 5 x
  // 2 = 4 seconds.
  const float duration = glm::length(target - from) / p->speed * 2;
  w.RunFor(duration * 0.5f);
  EXPECT_NE(p->m_state, Actor::State::Win) << "still on the way";
  // Together with the first half this ends 0.1 s after the computed arrival, which leaves room for
  // frame rounding.
  w.RunFor(duration * 0.5f + 0.1f);
  EXPECT_EQ(p->m_state, Actor::State::Win);
  EXPECT_NEAR(p->transform().position().x, target.x, 0.05f);
  EXPECT_NEAR(p->transform().position().z, target.z, 0.05f);
  EXPECT_NEAR(p->transform().position().y, from.y, 0.05f) << "the runner keeps its height";
  EXPECT_EQ(game::DataManager::LevelWaitToGainGold(), 0) << "no +100 for the kiss";
  EXPECT_NEAR(engine::math::EulerAngles(p->modelTf->localRotation()).y, 90, 1) << "turned to sit";
  // The kiss type is read a little after the win, not at the same moment. It is 0 for a kiss
  // without a partner and 1 with one.
  w.RunFor(0.9f);
  EXPECT_FLOAT_EQ(AnimatorFloat("kissType"), 0);
}

TEST_F(Finale, ThePhotoPosesWithTheEndingAndOpensThePhotoPanel) {
  // The photo moves the camera rig, so the runner gets a rig of its own before the action is
  // picked.
  engine::GameObject* rig = w.Make("CM vcam");
  rig->transform().SetPosition({0, 3, -6});
  p->virtualCamera = rig->AddComponent<engine::VirtualCamera>();
  p->OnTriggerEnter(Bed(true));
  p->SelctToPlayAction(3);
  // The target is the stand point that Bed(true) places at (-2, 0, 6), walked at the same half
  // speed as the way to the seat.
  const float duration = glm::length(engine::Vec3(-2, 0, 6) - p->transform().position()) / p->speed * 2;
  w.RunFor(duration + 0.05f);
  EXPECT_EQ(p->m_state, Actor::State::Boarding) << "posing for the photo";
  EXPECT_NEAR(p->transform().position().x, -2, 0.05f);
  EXPECT_EQ(ending->played, std::vector<std::string>{"pose"});
  EXPECT_FALSE(chooser->photoPanel) << "not before the rig has backed off";
  // Taken after the walk, so the distance checked below covers just the backing off.
  const engine::Vec3 rigAt = rig->transform().position();
  w.RunFor(0.6f);
  EXPECT_EQ(p->m_state, Actor::State::Win) << "set directly after the turn to the camera";
  EXPECT_EQ(game::DataManager::LevelWaitToGainGold(), 0);
  EXPECT_FALSE(p->virtualCamera->follow);
  EXPECT_GT(glm::length(rig->transform().position() - rigAt), 1) << "the rig backs off";
  EXPECT_TRUE(chooser->photoPanel);
}

TEST_F(Finale, TheKissWithAnEndingKissesThePartner) {
  p->OnTriggerEnter(Bed(true));
  p->SelctToPlayAction(2);
  // Long enough for the walk and the win that follows it. The timing of the walk itself is checked
  // in the test without an ending.
  w.RunFor(5);
  EXPECT_EQ(p->m_state, Actor::State::Win);
  EXPECT_EQ(ending->played, std::vector<std::string>{"kiss"});
  EXPECT_FLOAT_EQ(AnimatorFloat("kissType"), 1);
}

}  // namespace

namespace {

TEST_F(ContactFixture, WithoutAnActionChooserTheBedEndsTheRunWithADanceAfterAWhile) {
  engine::BoxCollider* bed = Trigger("Bed", {0, 0.5f, 4});
  w.Make("SitdownPoint", &bed->gameObject());
  p->OnTriggerEnter(bed);
  EXPECT_EQ(p->m_state, Actor::State::Boarding) << "waiting for a choice";
  // The two runs bracket the wait: 0.1 s before its end nothing has happened, 0.1 s after it the
  // dance has won.
  w.RunFor(game::Player::kBedChoiceWait - 0.1f);
  EXPECT_EQ(p->m_state, Actor::State::Boarding);
  w.RunFor(0.2f);
  EXPECT_EQ(p->m_state, Actor::State::Win);
  EXPECT_FLOAT_EQ(AnimatorFloat("winType"), 4);
}

TEST_F(ContactFixture, AnActionPickedAtABedWithoutAChooserIsNotOverruled) {
  engine::BoxCollider* bed = Trigger("Bed", {0, 0.5f, 4});
  // The seat is far away on purpose. The walk must outlast the bed's wait, or the runner would
  // have arrived and the last check could not tell a cancelled dance from a finished walk.
  w.Make("SitdownPoint", &bed->gameObject())->transform().SetPosition({0, 0, 30});
  p->OnTriggerEnter(bed);
  p->SelctToPlayAction(2);
  w.RunFor(game::Player::kBedChoiceWait + 0.2f);
  EXPECT_NE(AnimatorFloat("winType"), 4) << "no dance forced on a runner walking to the bed";
  EXPECT_EQ(p->m_state, Actor::State::Running) << "still walking to its seat";
}

}  // namespace

namespace {

// The runner's timed moves (the spin, the walk to the bed, the turn for the photo) end in callbacks on
// the runner: removing the runner midway leaves the model and its transforms behind, and must let none
// of those callbacks run (under AddressSanitizer a stray one is a use after free).
struct TimedMove {
  const char* name;
  int action;  // 0: the spin, else the finale action picked at the bed
};

class RunnerRemovedMidMove : public Finale, public ::testing::WithParamInterface<TimedMove> {};

TEST_P(RunnerRemovedMidMove, GetsNoCallbackFromIt) {
  const TimedMove& move = GetParam();
  // Computed before the runner moves. It also fits the kiss, whose seat lies 2 units to the other
  // side of x 0 at the same z.
  const float walk = glm::length(engine::Vec3(-2, 0, 6) - p->transform().position()) / p->speed * 2;
  if (move.action == 0) {
    p->PlayRotateAction();
    ASSERT_TRUE(p->isRotating);
  } else {
    p->OnTriggerEnter(Bed(move.action == 3));
    p->SelctToPlayAction(move.action);
    // The photo turn starts once the runner has walked to the ending's stand.
    if (move.action == 3) w.RunFor(walk + 0.05f);
  }
  // One more frame puts the move properly under way before the runner is taken out.
  w.Step();
  // Still on the move: the spin's end clears isRotating, the kiss and the photo end in Win.
  ASSERT_TRUE(move.action == 0 ? p->isRotating : p->m_state != Actor::State::Win);
  // Both references are taken while the runner still exists. After the removal p must not be used,
  // whereas a Ref to a destroyed object tests false.
  engine::Ref<game::Player> runner(p);
  engine::Ref<engine::GameObject> model(&p->modelTf->gameObject());
  // This removes the Player component, not the model's object, so the transforms that the move was
  // animating live on.
  w->Destroy(p);
  // Runs a second past the end of the longest walk, so a callback that was still pending would
  // have come due.
  w.RunFor(walk + 1);
  EXPECT_FALSE(runner);
  EXPECT_TRUE(model) << "the model outlives its runner";
}

// The dance (action 1) is absent because it wins at once and has no timed part to interrupt.
INSTANTIATE_TEST_SUITE_P(Finale, RunnerRemovedMidMove,
                         ::testing::Values(TimedMove{"Spin", 0}, TimedMove{"KissWalk", 2},
                                           TimedMove{"PhotoTurn", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
