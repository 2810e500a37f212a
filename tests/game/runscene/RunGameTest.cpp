// The run scene from the shipped content: the track rotation, the start, the cut count with its paced
// pulse, the gates, the finish and a run that cut nothing.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/modes/common/SettleRun.h"
#include "game/modes/run/RunGame.h"
#include "game/modes/run/RunPlayer.h"
#include "game/results/ADBtnGroup.h"
#include "game/runner/tools/ChangeDoor.h"
#include "game/services/GameAd.h"
#include "game/services/SdkHelper.h"
#include "tests/game/results/ResultsFixture.h"

namespace runscenetest {
namespace {

using game::RunGame;
using game::RunPlayer;

TEST(RunSceneRotation, TheTracksTakeTurns) {
  struct Case {
    int stored, maxLevel, track;
  };
  // The rows fit stored % maxLevel + 1: 5 % 3 + 1 = 3, while 3 % 3 + 1 wraps to 1. The negative
  // row needs more than that, because -4 % 3 + 1 is 0 in C++ and the expected track is 1.
  for (const Case& c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{2, 3, 3}, Case{3, 3, 1}, Case{0, 3, 1},
                        Case{5, 3, 3}, Case{-4, 3, 1}}) {
    EXPECT_EQ(RunGame::NextLevel(c.stored, c.maxLevel), c.track) << c.stored << " of " << c.maxLevel;
  }
}

class RunGameTest : public resultstest::ResultsFixture {
 protected:
  /// Loads the run scene (the analytics helper already kept across loads, as after the boot).
  RunGame* Load() {
    // The helper has to run its start before the scene loads: design events sent earlier are
    // queued, and Designs() would not see them yet.
    world.Make("SdkHelper")->AddComponent<game::SdkHelper>();
    world.Step();
    auto loaded = world->LoadScene("RunScene");
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    world.Step();
    game = RunGame::ins(world.world());
    // A controller without a player counts as a failed load, so a test that asserts on this result
    // can use game->player without another check.
    return game && game->player ? game : nullptr;
  }
  std::vector<std::string> Designs() {
    std::vector<std::string> ids;
    for (const auto& e : services().events().Find("analytics", "DesignEvent")) ids.push_back(e["id"]);
    return ids;
  }
  std::size_t Pulses() { return services().events().Count("haptics", "Pulse"); }
  // The path is looked up below the controller, so the track must be loaded first. Null means that
  // either the object or its collider is absent.
  engine::Collider* ColliderOf(const std::string& path) {
    engine::Transform* t = game::Common::seekChildByName(&game->transform(), path);
    return t ? t->gameObject().GetComponent<engine::Collider>() : nullptr;
  }
  bool InMainScene() { return world->GetSceneByName(game::SettleRun::kReturnScene) != nullptr; }

  RunGame* game = nullptr;
};

TEST_F(RunGameTest, TheStoredTrackIsFollowedStoredAtOnceAndTheStartReported) {
  // Stored track 2 of 3 leads to 2 % 3 + 1 = 3, and level id 14 is reported one higher, as 15.
  engine::Prefs::SetInt(RunGame::kLevelKey, 2);
  game::UserModel::Instance().SetLevelId(14);
  ASSERT_NE(Load(), nullptr);
  EXPECT_EQ(game->maxLevel, 3);
  EXPECT_EQ(game->curLevel, 3);
  EXPECT_NE(game->transform().Find("level_3"), nullptr) << "the track under the controller";
  EXPECT_EQ(engine::Prefs::GetInt(RunGame::kLevelKey, 0), 3) << "stored before the run, so quitting advances";
  RunPlayer* player = game->player.get();
  EXPECT_EQ(player->gameObject().name(), "RunPlayer");
  EXPECT_EQ(player->transform().parent()->gameObject().name(), "level_3");
  ASSERT_TRUE(player->cutter);
  EXPECT_EQ(player->cutter->player(), static_cast<game::RunSceneRunner*>(player))
      << "the blade knows its carrier";
  ASSERT_TRUE(game->virtualCamera);
  EXPECT_EQ(game->virtualCamera->follow.get(), &player->transform());
  EXPECT_TRUE(game->guideComp->fingerImage->enabled());
  EXPECT_EQ(Designs(), std::vector<std::string>{"GM:RunSceneStart:15"});
}

TEST_F(RunGameTest, TenCutsInAFifthOfASecondGiveOnePulse) {
  ASSERT_NE(Load(), nullptr);
  for (int i = 0; i < 10; ++i) {  // ten frames: a sixth of a second
    game->ShowTips(1);
    world.Step();
  }
  EXPECT_EQ(game->totalCount, 10);
  EXPECT_EQ(game->labelCount->text, "10");
  // Each cut is also one gold for the settlement to pay, hence the same 10.
  EXPECT_EQ(game::DataManager::LevelWaitToGainGold(), 10);
  // The first cut pulses at once, and the other nine fall inside the 0.2 s that follow it.
  EXPECT_EQ(Pulses(), 1u);
  // Ten frames and this wait make about 0.27 s since the first pulse, which is past the 0.2 s
  // limit.
  RunFor(0.1f);
  game->ShowTips(1);
  EXPECT_EQ(Pulses(), 2u) << "the next pulse once 0.2 s have passed";
}

TEST_F(RunGameTest, ATouchRunsGatesResizeTheBladeOnceAndTheFinishOpensTheSettlement) {
  ASSERT_NE(Load(), nullptr);
  RunPlayer* player = game->player.get();
  Tap(360, 400);
  EXPECT_TRUE(player->isRun);
  EXPECT_FALSE(game->guideComp->fingerImage->enabled());
  // One second is enough to reach full speed, which makes the slower reading after the second tap
  // proof of a restart.
  RunFor(1);
  EXPECT_NEAR(player->rig->velocity().z, player->speed, 0.05f);
  // A new touch starts again from a standstill.
  Tap(360, 400);
  EXPECT_LT(player->rig->velocity().z, player->speed * 0.95f);

  engine::Collider* wide = ColliderOf("Gates1/GateL");
  ASSERT_NE(wide, nullptr);
  const float scale = wide->gameObject().GetComponent<game::ChangeDoor>()->scale;
  const float before = player->cutter->boxCollider->size.z;
  player->OnTriggerEnter(wide);
  player->OnTriggerEnter(wide);  // the blade and the body meet it in one step
  // The other gate of the pair has to be ignored as well. With a factor of 1.5, say, one use gives
  // 1.5 times the size and a repeated one 2.25 times.
  player->OnTriggerEnter(ColliderOf("Gates1/GateR"));
  EXPECT_FLOAT_EQ(player->cutter->boxCollider->size.z, before * scale);

  player->OnTriggerEnter(ColliderOf("Finish"));
  EXPECT_TRUE(player->isEnd);
  EXPECT_FALSE(player->cutter->gameObject().activeSelf());
  EXPECT_FALSE(game->virtualCamera->follow);
  // The two waits bracket the panel's delay: still hidden at 0.9 s, open at 1.1 s.
  RunFor(0.9f);
  EXPECT_FALSE(game->settle->gameObject().activeSelf());
  RunFor(0.2f);
  EXPECT_TRUE(game->settle->gameObject().activeSelf());
  Tap(360, 400);
  EXPECT_FALSE(player->isRun) << "no more running after the finish";
}

TEST_F(RunGameTest, ARunThatCutNothingPaysNothingAndReturnsAtOnce) {
  // The won main level's counters are still set when the run scene opens.
  SetCounters(20, 340, 3);
  game::UserModel::Instance().SetLevelId(6);
  ASSERT_NE(Load(), nullptr);
  game->player->OnTriggerEnter(ColliderOf("Finish"));
  RunFor(3.4f);  // the panel shows after 1 s; "no thanks" unlocks a little later
  auto* settle = game->settle.get();
  ASSERT_TRUE(settle && settle->gameObject().activeSelf());
  // The 340 set before the load must not reach this total; the run has to begin its own count at
  // zero.
  EXPECT_EQ(settle->TotalGold(), 0);
  auto* group = Below<game::ADBtnGroup>(&settle->gameObject(), "ADMultBtnGrounp");
  ASSERT_NE(group, nullptr);
  group->cancelButton->Press();
  world.Step(2);  // the main scene loads on the next frame
  EXPECT_TRUE(InMainScene()) << "no coin flight to wait for";
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(game::UserModel::Instance().LevelId(), 6);
}

TEST_F(RunGameTest, TheFinishAsksForAnInterstitialHalfASecondLaterInTheOVariant) {
  SetAb("Room", "DOD");
  // The first call creates the facade, which has to exist this early for its interstitial to be
  // loaded by the time of the finish.
  ASSERT_NE(game::GameAd::Instance(), nullptr);
  RunFor(1);  // an interstitial has loaded
  game::UserModel::Instance().SetLevelId(6);
  ASSERT_NE(Load(), nullptr);
  game->player->OnTriggerEnter(ColliderOf("Finish"));
  // No ad at 0.4 s and one at 0.6 s places the request around half a second after the finish.
  RunFor(0.4f);
  EXPECT_EQ(services().events().Count("ads", "ShowInterstitial"), 0u);
  RunFor(0.2f);
  EXPECT_EQ(services().events().Count("ads", "ShowInterstitial"), 1u);
}

// Content a run cannot start from: the error names it and the game goes back to the main scene.
struct BrokenRun {
  const char* file;
  const char* text;  // the file's new text; null removes it
  const char* error;
};

class RunGameBroken : public RunGameTest, public testing::WithParamInterface<BrokenRun> {};

TEST_P(RunGameBroken, IsNamedAndTheGameGoesBackToTheMainScene) {
  const BrokenRun& broken = GetParam();
  if (broken.text)
    Write(broken.file, broken.text);
  else
    std::filesystem::remove(root + "/" + broken.file);
  // Stored track 1 makes track 2 the next one, which is the prefab the first case removes.
  engine::Prefs::SetInt(RunGame::kLevelKey, 1);
  game::UserModel::Instance().SetLevelId(15);
  testing_support::LogCapture log;
  world.Make("SdkHelper")->AddComponent<game::SdkHelper>();
  world.Step();
  // The scene itself still loads; the error comes when the controller looks for its track and
  // character. The second step is for the main scene, which loads a frame after it is asked for.
  ASSERT_TRUE(world->LoadScene("RunScene").ok());
  world.Step(2);
  EXPECT_TRUE(log.HasError(broken.error)) << testing::PrintToString(log.errors());
  EXPECT_TRUE(InMainScene());
  EXPECT_EQ(game::UserModel::Instance().LevelId(), 15);
  EXPECT_EQ(engine::Prefs::GetInt(RunGame::kLevelKey, 0), 1) << "a run that never started stores nothing";
  EXPECT_TRUE(Designs().empty()) << "nor reports a start";
}

// The cases break the start in three ways: the track is gone, the character is gone, or the
// character's file can be read but holds an object without the RunPlayer component.
INSTANTIATE_TEST_SUITE_P(Content, RunGameBroken,
                         testing::Values(BrokenRun{"Run/Level/level_2.prefab", nullptr,
                                                   "RunGame on 'RunGame': no track 'Run/Level/level_2'"},
                                         BrokenRun{"Run/RunPlayer.prefab", nullptr,
                                                   "no character 'Run/RunPlayer'"},
                                         BrokenRun{"Run/RunPlayer.prefab", "{\"name\": \"RunPlayer\"}",
                                                   "'Run/RunPlayer' has no RunPlayer"}));

}  // namespace
}  // namespace runscenetest
