// The vacuum-cleaner mode from the shipped content: the level rotation and the way back, the NPCs'
// look range, the cleaner contact (once), the mirrored run-off, the end of a run, and a mode whose
// own content is missing.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "game/boot/tables/FurLayoutCheck.h"
#include "game/boot/tables/PackagedTables.h"
#include "game/level/Guide.h"
#include "game/modes/common/SideModeFlow.h"
#include "game/modes/vacuum/VCGameController.h"
#include "game/modes/vacuum/VCNpc.h"
#include "game/modes/vacuum/VCPlayer.h"
#include "game/results/Settle.h"
#include "game/services/SdkHelper.h"
#include "tests/game/results/ResultsFixture.h"

namespace vacuumtest {
namespace {

using game::VCGameController;
using game::VCNpc;
using game::VCPlayer;
using ModeState = VCGameController::GameState;

// Stored numbers wrap round the level count: 3 of 3 gives 0 and 4 of 3 gives 1. The last cases are
// the odd inputs: a count of 0 leaves the stored 5 as it is, a count of -1 gives 0, and a stored
// -4 gives 0 where a plain remainder would give -1.
TEST(VacuumRotation, TheLevelsTakeTurns) {
  struct Case {
    int stored, levelMax, index;
  };
  for (const Case& c : {Case{3, 3, 0}, Case{4, 3, 1}, Case{2, 3, 2}, Case{0, 3, 0}, Case{5, 0, 5},
                        Case{7, -1, 0}, Case{-4, 3, 0}}) {
    EXPECT_EQ(game::SideModeFlow::LevelIndex(c.stored, c.levelMax), c.index)
        << c.stored << " of " << c.levelMax;
  }
}

// Load must come first in a test: it fills mode and runner, and Razor reads runner without
// checking it. The tests then drive the mode by taps, by direct calls to the handlers, or by
// setting states.
class VacuumModeTest : public resultstest::ResultsFixture {
 protected:
  /// Loads the vacuum scene with "VacuumCleanerlevelId" = `stored` (the analytics helper kept across
  /// loads, as after the boot).
  VCGameController* Load(int stored = 0) {
    // The level number is stored before the scene loads, because the controller picks its level
    // while it starts up.
    engine::Prefs::SetInt(VCGameController::kLevelKey, stored);
    world.Make("SdkHelper")->AddComponent<game::SdkHelper>();
    world.Step();
    auto loaded = world->LoadScene("VacuumScene");
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    world.Step();
    mode = VCGameController::ins(world.world());
    runner = mode ? mode->player.get() : nullptr;
    // Null if either the controller or its player is missing, so one ASSERT_NE on the result
    // covers both pointers.
    return mode && runner ? mode : nullptr;
  }
  std::vector<VCNpc*> Npcs() { return world->FindObjectsOfType<VCNpc>(true); }
  /// The cleaner's own collider, tagged "Razor".
  engine::Collider* Razor() {
    engine::Transform* t = game::Common::seekChildByName(&runner->transform(), "Razor");
    return t ? t->gameObject().GetComponent<engine::Collider>() : nullptr;
  }
  std::vector<std::string> Designs() {
    std::vector<std::string> ids;
    for (const auto& e : services().events().Find("analytics", "DesignEvent")) ids.push_back(e["id"]);
    return ids;
  }
  /// Runs frames until the main scene is the active one again (at most `seconds`).
  bool BackInTheMainScene(float seconds = 1) {
    // Counts frames at 60 a second, so the default allows 60 steps. The scene is checked before
    // each step, and once more after the last one.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (world->activeScene().name() == game::SideModeFlow::kMainScene) return true;
      world.Step();
    }
    return world->activeScene().name() == game::SideModeFlow::kMainScene;
  }

  VCGameController* mode = nullptr;
  VCPlayer* runner = nullptr;
};

// Index 0 is the prefab "level_1", as the prefab names count from one. Continuing from index 0
// then stores 1 as the next level.
TEST_F(VacuumModeTest, AStoredThreeOfThreePlaysTheFirstLevelAndTheContinueStoresOneAndGoesBack) {
  ASSERT_NE(Load(3), nullptr);
  EXPECT_EQ(mode->levelId, 0);
  ASSERT_EQ(mode->buildingsNode->childCount(), 1);
  EXPECT_EQ(mode->buildingsNode->children()[0]->gameObject().name(), "level_1(Clone)");
  // The main game's level is set to a number the mode would not write itself, so the check at the
  // end shows that the mode's own progress is kept apart from it.
  game::UserModel::Instance().SetLevelId(3);
  ASSERT_TRUE(mode->settleUI && mode->settleUI->nextButtonListener);
  mode->settleUI->nextButtonListener();
  // The fallback of -1 tells a key that was never written from a stored 0.
  EXPECT_EQ(engine::Prefs::GetInt(VCGameController::kLevelKey, -1), 1);
  ASSERT_TRUE(BackInTheMainScene());
  EXPECT_EQ(game::UserModel::Instance().LevelId(), 3) << "the main level stays as the settlement left it";
}

// Distances are measured along z from the runner, and the range includes its end: exactly
// lookRange ahead is shown, half a unit more is not.
TEST_F(VacuumModeTest, AnNpcShowsItselfOnceTheRunnerIsWithinItsLookRange) {
  ASSERT_NE(Load(), nullptr);
  VCNpc* npc = Npcs().front();
  ASSERT_TRUE(npc->animator);
  const float z = runner->transform().position().z;
  struct Case {
    float ahead;
    bool shown;
  };
  // The order takes the NPC from hidden to shown and back to hidden, so both changes are covered
  // as well as both states.
  for (const Case& c : {Case{runner->lookRange + 0.5f, false}, Case{runner->lookRange, true},
                        Case{runner->lookRange - 6, true}, Case{runner->lookRange + 3, false}}) {
    engine::Vec3 p = npc->transform().position();
    npc->transform().SetPosition({p.x, p.y, z + c.ahead});
    // Called directly, so the result belongs to the position just set and not to whatever a frame
    // would add.
    npc->CheckToVisible();
    EXPECT_EQ(npc->animator->gameObject().activeSelf(), c.shown) << c.ahead << " ahead";
  }
  // Hidden while walking and shown again, it walks on (its trigger is fired once more).
  npc->transform().SetPosition({0, 0, z + 1});
  npc->CheckToVisible();
  // Running is set while the model is visible. The model is then hidden for 30 frames, and after
  // it is shown again the animator has to reach "run" without another SetState.
  npc->SetState(game::Actor::State::Running, false);
  npc->transform().SetPosition({0, 0, z + runner->lookRange + 3});
  npc->CheckToVisible();
  world.Step(30);
  npc->transform().SetPosition({0, 0, z + runner->lookRange});
  npc->CheckToVisible();
  world.Step(30);
  EXPECT_TRUE(npc->animator->GetCurrentAnimatorStateInfo(0).IsName("run"));
}

// The expected counts are worked out from the same layout table the NPC names in furDataFile, so
// the test follows the content if the layout changes.
TEST_F(VacuumModeTest, AnNpcWearsEveryOtherStrandOfItsLayoutAndItsLevelsShareOfLimbs) {
  ASSERT_NE(Load(), nullptr);
  VCNpc* npc = Npcs().front();
  auto records = Table::LoadUsableFurLayout(Table::PackagedTables(), npc->furDataFile);
  ASSERT_TRUE(records.ok()) << records.error();
  const std::size_t half = VCNpc::HalfTheStrands(records.value()).size();
  EXPECT_EQ(static_cast<std::size_t>(npc->othersFurCount + npc->backsFurCount), half);
  EXPECT_EQ(npc->backFurIndex, 0) << "no back fur at the start";
  // (levelMax - level) / levelMax of the body, in limb pieces of 0.58 / count each, rounded up.
  const float share = static_cast<float>(npc->levelMax - npc->level) / static_cast<float>(npc->levelMax);
  // The formula below describes limb pieces only, so it holds just while the share stays under the
  // 0.58 that all the limbs together stand for.
  ASSERT_LT(share, 0.58f) << "the share fits in the limbs";
  // With 29 limb pieces each is worth 0.02, so level 3 of 4 gives a share of 0.25, which is 12.5
  // pieces and rounds up to 13.
  const int limbs = static_cast<int>(std::ceil(share / (0.58f / static_cast<float>(npc->othersFurCount))));
  EXPECT_EQ(npc->armLegFurIndex, limbs);
}

TEST(VacuumNpcLayout, SevenLimbAndBackRecordsGiveFourPieces) {
  auto record = [](char16_t flag) {
    FurInfo r;
    r.flag = flag;
    return r;
  };
  // The three 'b' records are passed over and do not count towards the alternation. The strands
  // left are at indexes 0, 1, 3, 4, 6, 8 and 9.
  std::vector<FurInfo> records = {record(u'q'), record(u'1'), record(u'b'), record(u'q'), record(u'p'),
                                  record(u'b'), record(u'q'), record(u'b'), record(u'3'), record(u'q')};
  // The result points into records, so the vector has to outlive it and must not be resized
  // meanwhile.
  std::vector<const FurInfo*> kept = VCNpc::HalfTheStrands(records);
  ASSERT_EQ(kept.size(), 4u);
  // The 1st, 3rd, 5th and 7th of the seven strand records.
  EXPECT_EQ(kept[0], &records[0]);
  EXPECT_EQ(kept[1], &records[3]);
  EXPECT_EQ(kept[2], &records[6]);
  EXPECT_EQ(kept[3], &records[9]);
}

// One contact has several effects at different times: gold, the stop and the haptic pulse at once,
// the release after a second, and the NPC's disappearance after its run-off.
TEST_F(VacuumModeTest, TheCleanerSucksAnNpcOnceHoldsTheRunnerASecondAndFliesItsFurIn) {
  ASSERT_NE(Load(), nullptr);
  mode->SetState(ModeState::Gaming);
  VCNpc* npc = Npcs().front();
  engine::Collider* razor = Razor();
  ASSERT_NE(razor, nullptr);
  npc->transform().SetPosition(runner->transform().position() + engine::Vec3(0, 0, 2));
  // The shown limb pieces are the first armLegFurIndex entries. They are noted before the contact,
  // which sets that index to 0, and held as Refs that turn false once a piece is destroyed.
  std::vector<engine::Ref<engine::Transform>> pieces(npc->othersFur.begin(),
                                                     npc->othersFur.begin() + npc->armLegFurIndex);
  ASSERT_FALSE(pieces.empty());
  const float speed = runner->speed;
  // Four gold for each level the NPC is short of levelMax: level 7 of 10 would give 12.
  const int gold = 4 * (npc->levelMax - npc->level);
  ASSERT_GT(gold, 0);
  npc->OnTriggerEnter(razor);
  EXPECT_EQ(game::DataManager::LevelWaitToGainGold(), gold);
  EXPECT_EQ(runner->speed, 0);
  EXPECT_TRUE(runner->IsSheildTouch());
  EXPECT_FALSE(npc->enabled());
  // A direct call reaches the handler even though the component is now disabled, so the NPC itself
  // has to remember that it was already cleaned.
  npc->OnTriggerEnter(razor);  // the second contact does nothing
  EXPECT_EQ(game::DataManager::LevelWaitToGainGold(), gold);
  EXPECT_EQ(npc->armLegFurIndex + npc->backFurIndex, 0);
  EXPECT_EQ(services().events().Count("haptics", "Pulse"), 1u);
  // Slightly more than the one-second hold, so the release does not hang on the exact frame.
  world.RunFor(1.05f);
  EXPECT_EQ(runner->speed, speed) << "the hold lasts a second";
  EXPECT_FALSE(runner->IsSheildTouch());
  EXPECT_EQ(npc->state, game::Actor::State::Running);
  for (const auto& piece : pieces)
    EXPECT_FALSE(piece) << "every shown piece flew into the cleaner and is gone";
  world.RunFor(1.6f);
  EXPECT_FALSE(npc->gameObject().activeSelf()) << "hidden for good once it has run off";
}

// Both NPCs start at the same z, equally far from the middle of the road, and are touched in the
// same frame. Their paths may therefore differ only in the sign of x.
TEST_F(VacuumModeTest, NpcsOnEitherSideRunOffToMirroredSides) {
  ASSERT_NE(Load(), nullptr);
  mode->SetState(ModeState::Gaming);
  std::vector<VCNpc*> npcs = Npcs();
  ASSERT_GE(npcs.size(), 2u);
  VCNpc *left = npcs[0], *right = npcs[1];
  const engine::Quat facing = engine::math::Euler({0, 180, 0});
  left->transform().SetPositionAndRotation({-1.5f, 0, 30}, facing);
  right->transform().SetPositionAndRotation({1.5f, 0, 30}, facing);
  left->OnTriggerEnter(Razor());
  right->OnTriggerEnter(Razor());
  // One second of hold and then 1.4 seconds of running. By then they must have gone from z 30 to
  // beyond 38 and from 1.5 to more than 3 off the middle.
  world.RunFor(1.0f + 1.4f);
  const engine::Vec3 a = left->transform().position(), b = right->transform().position();
  EXPECT_LT(a.x, -3);
  EXPECT_NEAR(a.x, -b.x, 0.01f);
  EXPECT_NEAR(a.z, b.z, 0.01f);
  EXPECT_GT(a.z, 38) << "turned round: away from the runner";
}

TEST_F(VacuumModeTest, AWinShowsTheSettlementAfterThreeSecondsAndReportsTheGold) {
  ASSERT_NE(Load(), nullptr);
  // Level ids count from zero and the reported events from one, so 3 appears as 4 in both design
  // events.
  game::UserModel::Instance().SetLevelId(3);
  Tap(270, 300);
  EXPECT_EQ(mode->GetState(), ModeState::Gaming);
  game::DataManager::SetLevelWaitToGainGold(160);
  runner->SetState(game::Actor::State::Win);
  // The controller notices the runner's win during a step, and its three-second wait begins there.
  world.Step();
  EXPECT_EQ(mode->GetState(), ModeState::End);
  // The two waits lie on either side of three seconds: 2.9 is too early, 3.1 is late enough.
  world.RunFor(2.9f);
  EXPECT_FALSE(mode->settleUI->gameObject().activeSelf());
  world.RunFor(0.2f);
  EXPECT_TRUE(mode->settleUI->gameObject().activeSelf());
  EXPECT_EQ(mode->settleUI->TotalGold(), 160);
  EXPECT_EQ(Designs(), (std::vector<std::string>{"GM:VacuumCleanerStart:4", "GM:VacuumCleanerComplete:4"}));
}

// The index is 0 each time, so a down, an update and an up built here count as the same finger.
engine::Finger FingerMoving(float dx, bool overUi = false) {
  engine::Finger f;
  f.index = 0;
  f.screenDelta = {dx, 0};
  f.isOverGui = overUi;
  return f;
}

TEST_F(VacuumModeTest, TheFirstTouchOffTheUiStartsTheRunAndDragsSteerUnlessHeld) {
  ASSERT_NE(Load(), nullptr);
  runner->OnFingerDown(FingerMoving(0, true));
  EXPECT_EQ(mode->GetState(), ModeState::None) << "a touch over the UI does not start the run";
  // The finger over the UI is lifted first, so the next touch is a fresh one and not a
  // continuation.
  runner->OnFingerUp(FingerMoving(0, true));
  runner->OnFingerDown(FingerMoving(0));
  EXPECT_EQ(mode->GetState(), ModeState::Gaming);
  EXPECT_EQ(runner->m_state, game::Actor::State::Running);
  EXPECT_FALSE(mode->guideComp->fingerImage->enabled()) << "the guide finger goes";
  runner->OnFingerUpdate(FingerMoving(30));
  EXPECT_GT(runner->screenDelta, 0);
  runner->OnFingerUp(FingerMoving(0));
  EXPECT_EQ(runner->screenDelta, 0);
  runner->OnFingerDown(FingerMoving(0));
  // The hold is set after the finger is down, so it is the hold and not a missing touch that stops
  // the drag from steering.
  runner->SetSheildTouch(true);  // held by an NPC
  runner->OnFingerUpdate(FingerMoving(30));
  EXPECT_EQ(runner->screenDelta, 0);
}

TEST_F(VacuumModeTest, OffAnEdgeTheRunnerGlidesAndSinksSlowly) {
  ASSERT_NE(Load(), nullptr);
  Tap(270, 300);
  ASSERT_EQ(runner->m_state, game::Actor::State::Running);
  const engine::Vec3 p = runner->transform().position();
  // Twelve units to the side leaves no road below, and the small lift keeps the runner from
  // starting in contact with the ground.
  runner->transform().SetPosition({p.x + 12, p.y + 0.05f, p.z});  // beside the road, over nothing
  world.RunFor(0.5f);
  EXPECT_EQ(runner->m_state, game::Actor::State::Gliding);
  // A free fall would have dropped 1.2 in that time; the level flight pulls the fall back each step.
  EXPECT_GT(runner->transform().position().y, p.y - 0.6f);
}

TEST_F(VacuumModeTest, AMissingLevelSendsTheModeBackToTheMainSceneWithTheMainLevelKept) {
  // A stored 1 selects index 1, which is the prefab "level_2", so removing that file before the
  // load takes away just the level this run needs.
  std::filesystem::remove(root + "/Run/Level3/level_2.prefab");
  game::UserModel::Instance().SetLevelId(12);
  testing_support::LogCapture log;
  // The result is not checked, because the mode may already be on its way out when Load returns.
  Load(1);
  EXPECT_TRUE(
      log.HasError("VacuumCleaner: level 'Run/Level3/level_2' is missing from the content; back to "
                   "the main scene at level 13"))
      << (log.errors().empty() ? "no error" : log.errors().front());
  ASSERT_TRUE(BackInTheMainScene());
  EXPECT_EQ(game::UserModel::Instance().LevelId(), 12);
  EXPECT_EQ(engine::Prefs::GetInt(VCGameController::kLevelKey, -1), 1) << "the mode level is not used up";
}

}  // namespace
}  // namespace vacuumtest
