// The seams the level flow leaves to later screens: the story, the skin room and the side modes.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "game/common/Common.h"
#include "game/effects/UISceneTransition.h"
#include "game/level/FurLook.h"
#include "game/level/Level.h"
#include "tests/game/level/LevelFixture.h"

namespace leveltest {

// A story flow that starts an episode when asked.
class FakeStory : public engine::Component, public game::StoryFlow {
  ENGINE_COMPONENT(FakeStory, engine::Component)
 public:
  int asked = 0;
  // The answer given to the controller: true means the story has taken over and the restart must
  // wait, false lets the restart carry on.
  bool starts = true;
  bool CheckToExecuteStory() override {
    // Counted whatever the answer, so a test can tell a story that declined from one that was
    // never asked.
    ++asked;
    return starts;
  }
};
ENGINE_DEFINE_COMPONENT(FakeStory)

// A skin room with the state the controller's requests leave it in.
class FakeRoom : public engine::Component, public game::SkinRoomLink {
  ENGINE_COMPONENT(FakeRoom, engine::Component)
 public:
  engine::Ref<engine::Transform> tips, adTip;
  bool doorOpen = false;
  bool cameraOn = false;
  engine::Ref<engine::Transform> cameraFollows;
  bool seeThrough = false;  // the room's walls faded for the camera inside
  int tipChecks = 0, landmaskUpdates = 0, roomUpdates = 0, skinRefreshes = 0;
  void SetTipPanels(engine::Transform* t, engine::Transform* ad) override {
    tips = t;
    adTip = ad;
  }
  // The stand point is the room object itself, so the position written in a test's prefab decides
  // where the runner is put. With the offset below, a room at (5, 0, 50) places it at (6, 0, 50).
  engine::Transform* RoleStand() override { return &transform(); }
  engine::Vec3 StandOffset() override { return {1, 0, 0}; }
  void OpenDoor() override { doorOpen = true; }
  void CloseDoor() override { doorOpen = false; }
  void SetRoomCameraActive(bool on, engine::Transform* follow) override {
    cameraOn = on;
    // Stored even when null, so an empty reference after the exit shows that the camera let go of
    // the runner.
    cameraFollows = follow;
  }
  void ToCheckShowTips() override { ++tipChecks; }
  void NpcLandmasksToUpdateUI() override { ++landmaskUpdates; }
  void SetAlphaState(bool on) override { seeThrough = on; }
  void UpdateRoom(bool) override { ++roomUpdates; }
  void UpdateSelectSkins() override { ++skinRefreshes; }
  /// Whether nothing but the start-up refresh has reached the room.
  bool Untouched() const {
    // roomUpdates, tips and adTip are left out because loading the level already sets them.
    // skinRefreshes is left out too and is checked on its own after a win.
    return !doorOpen && !cameraOn && !seeThrough && tipChecks == 0 && landmaskUpdates == 0;
  }
};
ENGINE_DEFINE_COMPONENT(FakeRoom)

}  // namespace leveltest

namespace {

using game::GameController;
using GameState = game::GameController::GameState;

class LevelSeamsTest : public leveltest::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before going on.
    if (IsSkipped() || HasFatalFailure()) return;
    engine::TypeRegistry::Global().Add<leveltest::FakeStory>();
    // Registered before any scene loads, because the prefabs the tests write name FakeRoom only by
    // its type string.
    engine::TypeRegistry::Global().Add<leveltest::FakeRoom>();
  }
  /// Gives level row `id` of the shipped table a side mode.
  void SetRewardScene(int id, const std::string& scene) {
    std::vector<Table::LevelCfg> rows;
    // SetTables takes both tables whole, so every row is copied and handed back with just the one
    // field changed.
    for (int i = 1; i <= game::Level::GetLevelCfgCount(); ++i) rows.push_back(game::Level::GetLevelCfg(i));
    rows[static_cast<std::size_t>(id - 1)].rewardScene = scene;
    std::vector<Table::EnvironmentCfg> envs;
    testing_support::LogCapture quiet;  // the lookup past the last environment reports it
    for (int i = 1; game::Level::GetEnvironmentCfg(i); ++i)
      envs.push_back(*game::Level::GetEnvironmentCfg(i));
    game::Level::SetTables(rows, envs);
  }
  void WinLevel(GameController* c) {
    Tap(150, 450);
    runner->Win();
    RunFor(3.2f);
    ASSERT_EQ(c->GetState(), GameState::End);
    // The saved level counts from 0 while the rows count from 1: after winning level 1 it goes
    // from 0 to 1, which makes the next restart build row 2.
    game::UserModel::Instance().SetLevelId(game::UserModel::Instance().LevelId() + 1);
  }
  /// The room variant's restart after a win when there is no room to walk into: on to level 2, once warned.
  void ExpectTheWinGoesOnToTheNextLevel(GameController* c) {
    // Capturing starts after the win, so the single warning expected below can only come from the
    // restart.
    testing_support::LogCapture log;
    c->RestartGame(true, true, true);
    // The flag makes the exit button restart the game. With no room that button stays hidden, so a
    // flag left set here would linger.
    EXPECT_FALSE(c->isExitSkinRoomToRestartGame) << "no exit button would ever clear it";
    EXPECT_FALSE(c->exitSkinRoomBtn->gameObject().activeSelf());
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("no skin room to walk into after the win; the next level follows"),
              std::string::npos)
        << log.warnings()[0];
    // The load is spread over frames. The loop gives up after 120 of them, and the assertion after
    // it turns a load that never finishes into a failure.
    for (int i = 0; i < 120 && c->GetState() != GameState::None; ++i) world.Step();
    ASSERT_EQ(c->GetState(), GameState::None) << "the next level came in";
    EXPECT_EQ(c->levelCur->levelCfg->id, 2);
  }
};

TEST_F(LevelSeamsTest, FirstSkinApplicationUsesTheShippedRowsAndTheLoadTheSwappedOnes) {
  SetAb("HairColor", "Black");
  // The runner and the scene are set up by hand because StartMainScene would step frames until the
  // level waits, past the moment checked first here.
  runner = MakeRunner();
  ASSERT_TRUE(world->LoadScene("GameScene").ok());
  GameController* c = GameController::ins();
  ASSERT_NE(c, nullptr);
  // Created: the rows are swapped, but the skin was applied from the shipped row 0.
  EXPECT_EQ(c->skinInfoCfgs[0].id, 6);
  ASSERT_NE(c->furHeapMat, nullptr);
  EXPECT_EQ(c->furHeapMat->name(), "Materials/FurHeap_1.mat");
  // Stepping through the load applies the skin a second time, now from the swapped row 0, so the
  // material goes from FurHeap_1 to FurHeap_6.
  for (int i = 0; i < 120 && c->GetState() != GameState::None; ++i) world.Step();
  EXPECT_EQ(c->furHeapMat->name(), "Materials/" + c->skinInfoCfgs[0].furHeap + ".mat");
  EXPECT_EQ(c->furHeapMat->name(), "Materials/FurHeap_6.mat");
  // The track's heaps read the skin's look, which carries the same material.
  EXPECT_EQ(game::FurLook::Of(world.world()).furHeapMat, c->furHeapMat);
}

TEST_F(LevelSeamsTest, AStoryThatStartsHoldsTheRestart) {
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  auto* story = world.Make("Story")->AddComponent<leveltest::FakeStory>();
  WinLevel(c);
  c->RestartGame(true, true, false);
  EXPECT_EQ(story->asked, 1);
  EXPECT_EQ(c->GetState(), GameState::End) << "the story screen restarts the game when it ends";
  // The held restart left the state at End, so the same win can be used again, this time with a
  // story that declines.
  story->starts = false;
  c->RestartGame(true, true, false);
  EXPECT_EQ(c->GetState(), GameState::Loading);
  c->RestartGame(true, false, false);
  EXPECT_EQ(story->asked, 2) << "not asked when the caller skips the story check";
}

TEST_F(LevelSeamsTest, SkinRoomVariantEntersTheRoomAfterAWinAndLeavesIntoTheNextLevel) {
  // The variant and the prefab both have to be in place before the scene starts, since the room is
  // created while the level loads.
  SetAb("Room", "DDO");
  Write("skinroom.prefab", R"({"name": "Room", "components": [{"type": "FakeRoom"}]})");
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  auto* room = dynamic_cast<leveltest::FakeRoom*>(c->skinRoom.get());
  ASSERT_NE(room, nullptr);
  EXPECT_TRUE(room->tips) << "the room got the canvas's tip panel";
  EXPECT_TRUE(room->adTip);
  EXPECT_EQ(room->roomUpdates, 1) << "refreshed once as the level came in";
  EXPECT_TRUE(room->Untouched());
  engine::Transform* skinButton = game::Common::seekChildByName(c->btnNodeTf.get(), "SkinButton");
  // The button carries a picture for each variant, and only the room's one may show here.
  EXPECT_FALSE(skinButton->Find("Image")->gameObject().activeSelf());
  EXPECT_TRUE(skinButton->Find("skinroom")->gameObject().activeSelf());

  WinLevel(c);
  EXPECT_EQ(room->skinRefreshes, 1) << "the settlement refreshes the room's skin pads as the level advances";
  c->RestartGame(true, true, true);
  // Entering the room happens within the call, with no frame stepped and no load begun. The next
  // level is left until the runner walks out.
  EXPECT_EQ(c->GetState(), GameState::None);
  EXPECT_TRUE(c->isExitSkinRoomToRestartGame);
  EXPECT_TRUE(c->exitSkinRoomBtn->gameObject().activeSelf());
  EXPECT_EQ(runner->moveOperateType, 1);
  EXPECT_EQ(runner->state, leveltest::StandInRunner::State::Idle);
  EXPECT_TRUE(room->doorOpen) << "the runner walks in through the door";
  EXPECT_TRUE(room->cameraOn);
  EXPECT_EQ(room->cameraFollows.get(), &runner->transform());
  EXPECT_TRUE(room->seeThrough);
  EXPECT_EQ(room->tipChecks, 1);
  EXPECT_EQ(room->landmaskUpdates, 1);

  // Leaving undoes each step of entering. Because the flag was set by the win, it also starts
  // loading the next level instead of returning to the wait.
  c->exitSkinRoomBtn->Press();
  EXPECT_FALSE(room->doorOpen);
  EXPECT_FALSE(room->cameraOn);
  EXPECT_FALSE(room->cameraFollows);
  EXPECT_FALSE(room->seeThrough);
  EXPECT_EQ(room->tipChecks, 2) << "the tips are checked again on the way out";
  EXPECT_EQ(runner->moveOperateType, 0);
  EXPECT_FALSE(c->exitSkinRoomBtn->gameObject().activeSelf());
  EXPECT_EQ(c->GetState(), GameState::Loading);
}

TEST_F(LevelSeamsTest, ASkinRoomWithoutItsLinkIsReportedAndStaysShut) {
  SetAb("Room", "DDO");
  // The prefab loads but has no components, so there is nothing to serve as the link and the
  // controller's skinRoom stays empty.
  Write("skinroom.prefab", R"({"name": "Room"})");
  // Opened before the scene starts, because the missing link is reported during the load.
  testing_support::LogCapture log;
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->skinRoom);
  EXPECT_TRUE(
      log.HasError("skin room 'skinroom.prefab' has no component linking it to the game (SkinRoomLink)"))
      << (log.errors().empty() ? "no error" : log.errors().front());
  WinLevel(c);
  EXPECT_FALSE(c->exitSkinRoomBtn->gameObject().activeSelf()) << "there is no room to stand in";
  ExpectTheWinGoesOnToTheNextLevel(c);
}

TEST_F(LevelSeamsTest, AWinInTheRoomVariantWithoutARoomInTheBuildGoesOnToTheNextLevel) {
  // Only the scratch copy of the content loses the file. The variant stays switched on, so the win
  // still asks for a room.
  std::filesystem::remove(root + "/skinroom.prefab");
  SetAb("Room", "DDO");
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  ASSERT_FALSE(c->skinRoom);
  WinLevel(c);
  ExpectTheWinGoesOnToTheNextLevel(c);
}

TEST_F(LevelSeamsTest, SkinButtonInTheRoomVariantStandsInTheRoomExceptWhileLoading) {
  SetAb("Room", "DDO");
  // The room stands away from the origin so that the runner's move into it and back out shows in
  // its position.
  Write("skinroom.prefab",
        R"({"name": "Room", "position": [5, 0, 50], "components": [{"type": "FakeRoom"}]})");
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  auto* room = dynamic_cast<leveltest::FakeRoom*>(c->skinRoom.get());
  ASSERT_NE(room, nullptr);
  // The state is forced to Loading to show that the button does nothing to the room until the
  // level is ready.
  c->SetState(GameState::Loading);
  c->ShowSkinUI(-1);
  EXPECT_TRUE(room->Untouched());
  c->SetState(GameState::None);
  c->ShowSkinUI(-1);
  EXPECT_EQ(runner->transform().position(), engine::Vec3(6, 0, 50)) << "at the stand point plus the offset";
  // No win came before this visit, so leaving puts the runner back at the start and keeps the
  // state at None instead of loading a level.
  EXPECT_FALSE(c->isExitSkinRoomToRestartGame);
  c->ExitSkinRoom();
  EXPECT_EQ(runner->transform().position(), engine::Vec3(0, 1, 0));
  EXPECT_EQ(c->GetState(), GameState::None);
}

TEST_F(LevelSeamsTest, AWinOnALevelWithASideModeLeavesForItsSceneBehindTheCurtain) {
  Write("scenes/VCScene.scene", R"({"objects": [{"name": "Vacuum mode"}]})");
  SetRewardScene(1, "VCScene");  // the level carries its row from the moment it is built
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  WinLevel(c);
  ASSERT_NE(game::UISceneTransition::ins(), nullptr);
  c->RestartGame(true, true, false);
  // The runner is kept across scene loads, so unless hidden it would turn up in the side mode's
  // scene.
  EXPECT_FALSE(runner->gameObject().activeSelf());
  RunFor(0.7f);
  EXPECT_EQ(world->activeScene().name(), "GameScene") << "still behind the closing curtain";
  // The two waits bracket the load: 0.7 seconds after the restart the old scene is still active,
  // and by 1.0 seconds the new one has replaced it along with its controller.
  RunFor(0.3f);
  EXPECT_NE(world->Find("Vacuum mode"), nullptr);
  EXPECT_EQ(GameController::ins(), nullptr);
  RunFor(1.0f);
  ASSERT_NE(game::UISceneTransition::ins(), nullptr) << "the curtain outlives the load";
  EXPECT_FALSE(game::UISceneTransition::ins()->gameObject().activeSelf());
}

TEST_F(LevelSeamsTest, ASideModeMissingFromTheContentStaysInTheMainSceneAtTheKeptLevel) {
  SetRewardScene(1, "NoSuchScene");  // the level carries its row from the moment it is built
  GameController* c = StartMainScene();
  ASSERT_NE(c, nullptr);
  WinLevel(c);
  // Read after WinLevel has moved it on, so it already points at row 2, the level that must follow
  // when the side mode cannot be loaded.
  const int kept = game::UserModel::Instance().LevelId();
  testing_support::LogCapture log;
  c->RestartGame(true, true, false);
  EXPECT_EQ(c->GetState(), GameState::Loading);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_TRUE(
      log.HasError("side mode scene 'NoSuchScene' (the reward scene of level row 1) is not in the "
                   "content; the main scene goes on at level 2"))
      << log.errors()[0];
  for (int i = 0; i < 60 && c->GetState() != GameState::None; ++i) world.Step();
  EXPECT_EQ(world->activeScene().name(), "GameScene");
  EXPECT_EQ(game::UserModel::Instance().LevelId(), kept) << "neither advanced again nor taken back";
  EXPECT_EQ(c->levelCur->levelCfg->id, 2);
  EXPECT_TRUE(runner->gameObject().activeSelf());
}

}  // namespace
