// The side modes' settlement alone under a canvas: it pays the mode's collected gold (no multiplier
// formula), keeps the main level, rolls the board at once, reports the finish and returns to the main
// scene when the last coin lands.
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/modes/common/SettleRun.h"
#include "game/results/ADBtnGroup.h"
#include "game/retention/RankUI.h"
#include "game/services/SdkHelper.h"
#include "tests/game/results/ResultsFixture.h"

namespace runscenetest {
namespace {

using game::SettleRun;

class SettleRunTest : public resultstest::ResultsFixture {
 protected:
  void SetUp() override {
    ResultsFixture::SetUp();
    world.Make("SdkHelper")->AddComponent<game::SdkHelper>();
    world.Step();
  }
  /// Opens the panel after a mode that collected `total` (the main level's counters hold other values).
  SettleRun* Open(int total, bool withAdGroup, const std::string& name = "") {
    SetCounters(5, total, 3);
    panel = OpenPanel("UI/SettleRunPanel.prefab", [withAdGroup, name](engine::GameObject& root) {
      if (!name.empty()) root.GetComponent<SettleRun>()->SetName(name);
      if (!withAdGroup) {
        engine::Transform* g = game::Common::seekChildByName(&root.transform(), "ADMultBtnGrounp");
        g->gameObject().SetName("NoGroup");
        g->gameObject().SetActive(false);
      }
    });
    world.Step();
    return panel ? panel->GetComponent<SettleRun>() : nullptr;
  }
  std::string TextOf(const std::string& name) {
    auto* t = Below<engine::Text>(panel, name);
    return t ? t->text : "<none>";
  }
  bool InMainScene() { return world->GetSceneByName(SettleRun::kReturnScene) != nullptr; }
  /// Steps until the main scene is loaded (or `seconds` pass), recording every gold balance change.
  void RunUntilBack(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !InMainScene(); ++i) {
      int before = Gold();
      world.Step();
      if (Gold() != before) goldChanges.push_back(Gold());
    }
  }
  std::vector<std::string> Designs() {
    std::vector<std::string> ids;
    for (const auto& e : services().events().Find("analytics", "DesignEvent"))
      ids.push_back(e["id"].get<std::string>() + "=" + std::to_string(e["value"].get<int>()));
    return ids;
  }

  engine::GameObject* panel = nullptr;
  std::vector<int> goldChanges;
};

// Each way out (the next button without an ad group; declining the ad) pays what the mode collected.
class SettleRunWays : public SettleRunTest, public testing::WithParamInterface<bool> {};

TEST_P(SettleRunWays, PayTheCollectedGoldOnceKeepTheLevelAndReturnToTheMainScene) {
  const bool withAdGroup = GetParam();
  game::UserModel::Instance().SetLevelId(6);
  game::UserModel::Instance().SetGold(100);
  SettleRun* settle = Open(37, withAdGroup);
  ASSERT_NE(settle, nullptr);
  EXPECT_EQ(settle->TotalGold(), 37) << "no multiplier formula";
  EXPECT_EQ(TextOf("TotalRow/TotalGoldText"), "37");
  EXPECT_EQ(TextOf("GoldRow/GoldText"), "37");
  EXPECT_EQ(TextOf("TitleBg/LevelText"), "关卡7") << "the main level's caption";
  EXPECT_EQ(game::UserModel::Instance().PendingReward(), 37) << "saved before any coin flies";
  RunFor(2.3f);
  if (withAdGroup) {
    auto* group = Below<game::ADBtnGroup>(panel, "ADMultBtnGrounp");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->ptName, "End_Level_Winnings");
    EXPECT_EQ(group->countBase, 37);
    group->cancelButton->Press();
  } else {
    ASSERT_TRUE(settle->nextButton->gameObject().activeSelf());
    settle->nextButton->Press();
  }
  world.Step();
  EXPECT_FALSE(InMainScene()) << "the coins fly first";
  RunUntilBack(4);
  EXPECT_TRUE(InMainScene());
  EXPECT_EQ(goldChanges, std::vector<int>{137});
  EXPECT_EQ(game::UserModel::Instance().LevelId(), 6) << "the main level is not advanced";
  EXPECT_EQ(game::UserModel::Instance().PendingReward(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, SettleRunWays, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                           return info.param ? "Declined" : "NextButton";
                         });

TEST_F(SettleRunTest, RollsTheBoardAtOnceForTheTotalAndReportsTheFinish) {
  game::UserModel::Instance().SetLevelId(14);
  engine::Prefs::SetInt(game::RankUI::kTotalRewardKey, 500);
  ASSERT_NE(Open(60, true), nullptr);
  // The title's drop (0.5 s) and the roll's own frame: no unlock bar to wait for.
  RunFor(0.6f);
  EXPECT_EQ(engine::Prefs::GetInt(game::RankUI::kTotalRewardKey, -1), 560);
  EXPECT_EQ(Designs(), std::vector<std::string>{"GM:RunSceneComplete:15=60"});
}

TEST_F(SettleRunTest, AnotherModeReportsUnderItsOwnName) {
  game::UserModel::Instance().SetLevelId(2);
  ASSERT_NE(Open(9, true, "HandRunScene"), nullptr);
  EXPECT_EQ(Designs(), std::vector<std::string>{"GM:HandRunSceneComplete:3=9"});
}

TEST_F(SettleRunTest, AZeroTotalShowsThePlainLabelAndReturnsAtOnce) {
  game::UserModel::Instance().SetLevelId(6);
  SettleRun* settle = Open(0, false);
  ASSERT_NE(settle, nullptr);
  EXPECT_FALSE(Child(panel, "Coin")->activeSelf());
  EXPECT_TRUE(Child(panel, "Font")->activeSelf());
  RunFor(1.2f);
  ASSERT_TRUE(settle->nextButton->gameObject().activeSelf());
  settle->nextButton->Press();
  world.Step(2);  // the main scene loads on the next frame
  EXPECT_TRUE(InMainScene()) << "no coin flight to wait for";
  EXPECT_EQ(Gold(), 0);
  EXPECT_EQ(game::UserModel::Instance().LevelId(), 6);
}

}  // namespace
}  // namespace runscenetest
