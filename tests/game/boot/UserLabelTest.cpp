/*
 * Checks a label that writes the gold balance on its first frame and then follows the change event
 * until it is destroyed.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/boot/User.h"
#include "tests/game/boot/ProfileFixture.h"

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
    auto* user = go->AddComponent<User>();
    // The text must be set before the first step, since that is when the label first writes to it.
    user->goldText = text;
    return user;
  }
  TestWorld w;
};

TEST_F(GoldLabel, ShowsTheBalanceBeforeItsFirstFrameAndFollowsChanges) {
  // Stored before the label's first frame, so the profile starts from this balance.
  store.SetInt("d_67gold", 12345);
  User* user = MakeLabel("GoldLabel");
  EXPECT_EQ(user->goldText->text, "");
  w.Step();
  EXPECT_EQ(user->goldText->text, "12,345");
  UserModel::Instance().SetGold(-1234);
  EXPECT_EQ(user->goldText->text, "-1,234");
  // At this size the text is expected without the separators that the smaller amounts have.
  UserModel::Instance().SetGold(2100000000);
  EXPECT_EQ(user->goldText->text, "2100000000");
}

TEST_F(GoldLabel, DestroyedLabelStopsListeningAndOthersKeepGoing) {
  User* gone = MakeLabel("Gone");
  User* kept = MakeLabel("Kept");
  w.Step();
  EXPECT_EQ(UserModel::OnGoldChange.size(), 2u);
  w->Destroy(&gone->gameObject());
  // The count is checked after this step, by which time the destroyed label must have
  // unsubscribed.
  w.Step();
  EXPECT_EQ(UserModel::OnGoldChange.size(), 1u);
  UserModel::Instance().SetGold(999);  // would reach a freed label if it were still subscribed
  EXPECT_EQ(kept->goldText->text, "999");
}

}  // namespace
