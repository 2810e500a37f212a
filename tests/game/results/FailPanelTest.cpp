// The failure panel: its totals, the give-up, and the revive that finds the start point "SP" of the
// track piece the runner died on.
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/Guide.h"
#include "game/level/Level.h"
#include "game/results/ADBtnGroup.h"
#include "game/results/Fail.h"
#include "tests/game/results/ResultsFixture.h"

namespace resultstest {
namespace {

using game::ADBtnGroup;
using game::Fail;
using GameState = game::GameController::GameState;

// Drives the revive lookup on its own, then the panel alone, then a whole death in the main scene.
// Each Search row shapes one track piece through BuildPiece and says whether Fail::FindRevivePoint
// may reach its start point. FailPanelTest opens the panel without a runner, so only its figures
// and the give-up are in play. FailFlowTest kills the runner and waits for the panel, then leaves
// it by the ad button or the next button. The death position stored in the player links that death
// to the place where the runner stands up again.
struct Search {
  const char* name;
  int groundDepth;  // levels of nodes between the piece root and the ground collider
  int spDepth;      // 0: "SP" is a child of the piece root; -1: there is none
  // Picks the point of death: x = 1 lies over the 10-wide ground box, x = 50 lies far beside it.
  bool overGround;
  bool found;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in a
// failure instead of its raw bytes.
void PrintTo(const Search& c, std::ostream* os) { *os << c.name; }

class ReviveSearch : public ResultsFixture, public ::testing::WithParamInterface<Search> {
 protected:
  /// A track piece: Root / N1 / N2 ... / Ground (a box on the "Ground" layer), and "SP" somewhere.
  void BuildPiece(int groundDepth, int spDepth) {
    engine::GameObject* root = world.Make("Piece");
    engine::GameObject* at = root;
    // `at` ends as the ground's parent. Depth 2 gives Piece/N1/N2/Ground; depth 0 skips the loop
    // and puts Ground directly under Piece.
    for (int i = 1; i <= groundDepth; ++i) at = world.Make("N" + std::to_string(i), at);
    engine::GameObject* ground = world.Make("Ground", at);
    ground->SetLayer(engine::Layers::NameToLayer("Ground"));
    ground->AddComponent<engine::BoxCollider>()->size = {10, 0.2f, 10};
    if (spDepth >= 0) {
      sp = world.Make("SP", root);
      sp->transform().SetPosition({0, 0.1f, -4});
    }
    // Steps once so the new objects have been through a frame before the lookup searches for the
    // ground.
    world.Step();
  }
  // Stays null when the row has no start point, so only rows with `found` set may dereference it.
  engine::GameObject* sp = nullptr;
};

// The search climbs from the ground's parent by at most two more levels. At depth 2 those are N2,
// N1 and Piece, and Piece holds SP. At depth 3 they are N3, N2 and N1, so SP under Piece is out of
// reach and the result is null.
TEST_P(ReviveSearch, LooksUpToTheGreatGrandparentOfTheGround) {
  const Search& c = GetParam();
  BuildPiece(c.groundDepth, c.spDepth);
  engine::Vec3 die = c.overGround ? engine::Vec3(1, 0.2f, 2) : engine::Vec3(50, 0.2f, 2);
  engine::Transform* found = Fail::FindRevivePoint(die);
  if (c.found) {
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, &sp->transform());
  } else {
    EXPECT_EQ(found, nullptr);
  }
}

// The ground's parent is N<groundDepth> (or the root); SP hangs below the root or a node on the way.
INSTANTIATE_TEST_SUITE_P(Fail, ReviveSearch,
                         ::testing::Values(Search{"SiblingOfTheGround", 0, 0, true, true},
                                           Search{"UnderTheGrandparent", 1, 0, true, true},
                                           Search{"UnderTheGreatGrandparent", 2, 0, true, true},
                                           Search{"TooFarUp", 3, 0, true, false},
                                           Search{"NoStartPoint", 1, -1, true, false},
                                           Search{"NoGroundBelow", 0, 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class FailPanelTest : public ResultsFixture {};

TEST_F(FailPanelTest, ShowsTheCoinsAndPaysNothingWhenGivenUp) {
  game::UserModel::Instance().SetLevelId(2);
  // With a multiplier of 1 the total equals the coins, 35 × 1 = 35, so both texts must show the
  // same number.
  SetCounters(35, 0, 1);
  engine::GameObject* panel = OpenPanel("UI/FailPanel.prefab");
  world.Step();
  auto* fail = panel->GetComponent<Fail>();
  ASSERT_NE(fail, nullptr);
  EXPECT_EQ(game::UserModel::Instance().LevelId(), 2) << "a failure does not advance";
  // The stored level id counts from 0 and the label from 1, so id 2 reads as level 3.
  EXPECT_EQ(Below<engine::Text>(panel, "LevelText")->text, "关卡3");
  EXPECT_EQ(Below<engine::Text>(panel, "GoldRow/GoldText")->text, "35");
  EXPECT_EQ(Below<engine::Text>(panel, "TotalGoldText")->text, "35");
  auto* group = panel->GetComponentInChildren<ADBtnGroup>(true);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->ptName, "Level_Revive");
  EXPECT_EQ(group->countBase, 35);
  // The weak reference is taken while the panel lives; after the press the raw pointer may dangle,
  // and only `ref` can tell whether it is gone.
  engine::Ref<engine::GameObject> ref(panel);
  // The cancel button is locked for about the first two seconds, and a press before that is
  // ignored.
  RunFor(2.2f);
  group->cancelButton->Press();
  world.Step();
  EXPECT_FALSE(ref.alive());
  EXPECT_EQ(services().events().Count("publisher", "LevelFailed"), 1u);
  EXPECT_EQ(Gold(), 0);
}

class FailFlowTest : public ResultsFixture {
 protected:
  /// Plays level 1 until the runner is on the track, then kills it and waits for the panel.
  engine::GameObject* DieAndWaitForThePanel(game::GameController* c) {
    Tap(270, 300);
    RunFor(1.5f);
    // A non-zero gain, so that a later check for 0 proves the revive cleared it.
    game::DataManager::SetLevelGainGold(7);
    player->SetState(game::Actor::State::Dead);
    RunFor(1.1f);
    // The instance may or may not carry the "(Clone)" suffix, so both names are tried. Null comes
    // back when neither is there, and callers must assert on it before using the panel.
    engine::Transform* t = game::Common::seekChildByName(c->canvas.get(), "FailPanel(Clone)");
    if (!t) t = game::Common::seekChildByName(c->canvas.get(), "FailPanel");
    return t ? &t->gameObject() : nullptr;
  }
};

TEST_F(FailFlowTest, ReviveAfterTheAdPutsTheRunnerOnThePiecesStartAndPlaysOn) {
  game::GameController* c = StartMainScene();
  ASSERT_TRUE(c && player);
  engine::GameObject* panel = DieAndWaitForThePanel(c);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(c->GetState(), GameState::End);
  // The goal is worked out from the death position before the press, since the revive then moves
  // the runner.
  engine::Transform* sp = Fail::FindRevivePoint(player->diePos);
  ASSERT_NE(sp, nullptr) << "the runner died over a track piece";
  // The runner is set down 1.02 above the start point. The last check takes the same 1.02 off
  // again, because by then the runner should be down on the track.
  engine::Vec3 expected = sp->position() + engine::Vec3(0, 1.02f, 0);
  auto* group = panel->GetComponentInChildren<ADBtnGroup>(true);
  // The ad button takes presses only once a rewarded ad has loaded, so this also guards against a
  // press that would do nothing.
  ASSERT_TRUE(group && group->sureButton->interactable());
  engine::Ref<engine::GameObject> ref(panel);
  group->sureButton->Press();
  RunFor(3.5f);  // the ad plays and pays
  EXPECT_FALSE(ref.alive());
  EXPECT_EQ(c->GetState(), GameState::Gaming);
  EXPECT_EQ(player->m_state, game::Actor::State::Idle) << "waits for a touch";
  EXPECT_TRUE(player->rig->isKinematic) << "held still until the touch";
  EXPECT_TRUE(c->guideComp->fingerImage->enabled());
  EXPECT_NEAR(glm::length(player->transform().position() - expected), 0, 0.05f);
  EXPECT_EQ(game::DataManager::LevelGainGold(), 0) << "the level result starts again";
  EXPECT_EQ(c->virtualCamera->follow.get(), &player->transform());
  engine::Vec3 start = player->transform().position();
  Tap(270, 300);
  // One second of running must cover more than 4 units along z, which a runner still held in place
  // could not do.
  RunFor(1);
  engine::Vec3 after = player->transform().position();
  EXPECT_GT(after.z - start.z, 4) << "runs on from the piece's start";
  EXPECT_NEAR(after.y, expected.y - 1.02f, 0.3f) << "on the track";
}

TEST_F(FailFlowTest, ReviveOverNoTrackFallsBackToARestart) {
  game::GameController* c = StartMainScene();
  ASSERT_TRUE(c && player);
  engine::GameObject* panel = DieAndWaitForThePanel(c);
  ASSERT_NE(panel, nullptr);
  // The position changes after the panel has opened, so this passes only if the revive reads it
  // when the ad has paid and not when the panel appears.
  player->diePos = {500, -50, 500};  // fell off the world
  auto* group = panel->GetComponentInChildren<ADBtnGroup>(true);
  ASSERT_TRUE(group && group->sureButton->interactable());
  group->sureButton->Press();
  RunFor(3.5f);
  EXPECT_EQ(c->GetState(), GameState::None) << "the level was restarted";
  EXPECT_EQ(game::UserModel::Instance().LevelId(), 0);
  // Level id 0 goes with the table row whose id is 1, so the two checks together say that the
  // first level is loaded again.
  EXPECT_EQ(c->levelCur->levelCfg->id, 1);
}

TEST_F(FailFlowTest, NextButtonRestartsTheSameLevel) {
  game::GameController* c = StartMainScene();
  ASSERT_TRUE(c && player);
  engine::GameObject* panel = DieAndWaitForThePanel(c);
  ASSERT_NE(panel, nullptr);
  auto* fail = panel->GetComponent<Fail>();
  // The next button comes in late; pressing it before it is active would test nothing.
  RunFor(1.2f);
  ASSERT_TRUE(fail->nextButton->gameObject().activeSelf());
  fail->nextButton->Press();
  // Checked without a step in between: the press itself must put the game into Loading, and half a
  // second later the level waits for its first touch.
  EXPECT_EQ(c->GetState(), GameState::Loading);
  RunFor(0.5f);
  EXPECT_EQ(c->GetState(), GameState::None);
  EXPECT_EQ(game::UserModel::Instance().LevelId(), 0);
  EXPECT_EQ(c->levelCur->levelCfg->id, 1);
}

}  // namespace
}  // namespace resultstest
