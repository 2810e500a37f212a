/*
 * Checks that a gold label follows the profile's balance through OnGoldChange and leaves that
 * event when it is destroyed. The tests make labels in `w` and step one frame so that they show
 * the balance, then change the gold, destroy an object or dispose the profile and look at the text
 * or the listener count.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/profile/User.h"
#include "tests/game/profile/ProfileFixture.h"

using game::User;
using game::UserModel;
using testing_support::TestWorld;

namespace {

class GoldLabel : public boottest::ProfileFixture {
 protected:
  User* MakeLabel(const std::string& name) {
    engine::GameObject* go = w.Make(name);
    engine::RectTransform::Of(*go);
    auto* text = go->AddComponent<engine::Text>();
    return go->AddComponent<User>([text](User& u) { u.goldText = text; });
  }
  TestWorld w;
};

TEST_F(GoldLabel, ShowsTheBalanceBeforeItsFirstFrameAndFollowsChanges) {
  store.SetInt("d_67gold", 12345);
  User* user = MakeLabel("GoldLabel");
  EXPECT_EQ(user->goldText->text, "");
  w.Step();
  EXPECT_EQ(user->goldText->text, "12,345");
  UserModel::Instance().SetGold(-1234);
  EXPECT_EQ(user->goldText->text, "-1,234");
  UserModel::Instance().SetGold(2100000000);
  // 12,345 is grouped, but this ten-digit balance is expected without commas.
  EXPECT_EQ(user->goldText->text, "2100000000");
}

TEST_F(GoldLabel, DestroyedLabelStopsListeningAndOthersKeepGoing) {
  User* gone = MakeLabel("Gone");
  User* kept = MakeLabel("Kept");
  w.Step();
  EXPECT_EQ(UserModel::Instance().OnGoldChange.connectionCount(), 2u);
  w->Destroy(&gone->gameObject());
  // The listener is gone as soon as Destroy returns, with no frame needed in between.
  EXPECT_EQ(UserModel::Instance().OnGoldChange.connectionCount(), 1u);
  w.Step();
  UserModel::Instance().SetGold(999);  // would reach a freed label if it were still connected
  EXPECT_EQ(kept->goldText->text, "999");
}

TEST_F(GoldLabel, LabelDestroyedWhileTheGoldChangesHearsNoMore) {
  // A screen that closes itself and its label on the first change, connected before the label.
  engine::GameObject* screen = w.Make("Screen");
  std::vector<int> heard;
  UserModel::Instance().OnGoldChange.Connect(screen, [&](int gold) {
    heard.push_back(gold);
    w->Destroy(screen);
  });
  User* label = MakeLabel("Label");
  label->transform().SetParent(&screen->transform());
  w.Step();
  UserModel::Instance().SetGold(5);
  // The screen's listener runs first and destroys the label's parent, so the 0 from the first
  // frame stays and 5 is not shown.
  EXPECT_EQ(label->goldText->text, "0") << "destroyed before its turn in the same change";
  UserModel::Instance().SetGold(6);
  w.Step();
  UserModel::Instance().SetGold(7);
  // Connected with the screen as owner, the listener goes with it, so 6 and 7 are not heard.
  EXPECT_EQ(heard, std::vector<int>{5});
}

TEST_F(GoldLabel, TheEventBelongsToTheProfileInstance) {
  MakeLabel("Label");
  w.Step();
  EXPECT_EQ(UserModel::Instance().OnGoldChange.connectionCount(), 1u);
  UserModel& fresh = Reopen();  // a disposed profile takes its listeners with it
  EXPECT_EQ(fresh.OnGoldChange.connectionCount(), 0u);
}

}  // namespace
