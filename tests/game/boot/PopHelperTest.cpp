/*
 * Checks helpers that turn a time into whole UTC seconds as text, find two interface positions in
 * the scene, load a weapon sprite and change the saved gold. The helpers take no world, catalogue
 * or profile as an argument, so each test first sets up the one they will find. The gold test then
 * reads the result back from the model, the store and the change event.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/assets/AssetCatalogue.h"
#include "engine/render/Texture.h"
#include "game/boot/PopHelper.h"
#include "tests/game/profile/ProfileFixture.h"

using game::PopHelper;
using testing_support::TestWorld;

namespace {

struct StampCase {
  std::int64_t milliseconds;  // since 1970-01-01 00:00:00 UTC
  const char* text;
};

std::ostream& operator<<(std::ostream& os, const StampCase& c) { return os << c.milliseconds << " ms"; }

class TimeStamp : public ::testing::TestWithParam<StampCase> {};

// A tie goes to the even second, so 500 ms gives 0 and 1500 ms gives 2, but 2500 ms gives 2 again.
// Anything off the tie goes to the nearest second.
TEST_P(TimeStamp, RoundsToTheNearestSecondWithHalvesToEven) {
  const StampCase& c = GetParam();
  std::chrono::system_clock::time_point at{std::chrono::milliseconds(c.milliseconds)};
  EXPECT_EQ(PopHelper::GetTimeStamp(at), c.text);
}

// The negative rows follow the same rule: -1500 ms is a tie and goes to -2, while -500 ms must
// read "0" without a minus sign.
INSTANTIATE_TEST_SUITE_P(Table, TimeStamp,
                         ::testing::Values(StampCase{0, "0"}, StampCase{600, "1"}, StampCase{499, "0"},
                                           StampCase{500, "0"}, StampCase{1500, "2"}, StampCase{2500, "2"},
                                           StampCase{3500, "4"}, StampCase{1700000000500, "1700000000"},
                                           StampCase{1700000001500, "1700000002"},
                                           StampCase{1700000001499, "1700000001"}, StampCase{-500, "0"},
                                           StampCase{-1500, "-2"}, StampCase{-600, "-1"}));

TEST(TimeStamp, NowIsTheCurrentUtcSecond) {
  std::time_t before = std::time(nullptr);
  long long stamp = std::atoll(PopHelper::GetTimeStamp().c_str());
  std::time_t after = std::time(nullptr);
  EXPECT_GE(stamp, static_cast<long long>(before));
  // The stamp rounds while std::time drops the fraction: at 100.6 s the stamp is 101 and time
  // gives 100. Hence the extra second allowed.
  EXPECT_LE(stamp, static_cast<long long>(after) + 1);
}

TEST(PopHelperPositions, FoundAtAnyDepthUnderTheirPanels) {
  TestWorld w;
  // With no panels in the scene the helpers give an empty optional, not a zero position.
  EXPECT_FALSE(PopHelper::goldPos().has_value());
  EXPECT_FALSE(PopHelper::weaponPos().has_value());

  engine::GameObject* canvas = w.Make("Canvas");
  engine::GameObject* user = w.Make("UserPanel", canvas);
  user->transform().SetPosition({10, 0, 0});
  EXPECT_FALSE(PopHelper::goldPos().has_value());  // no icon yet
  engine::GameObject* gold = w.Make("GoldImage", w.Make("Row", user));
  // The icon sits two levels below the panel at x = 10, so the world position expected below is 10
  // + 1 = 11 in x.
  gold->transform().SetLocalPosition({1, 2, 3});
  ASSERT_TRUE(PopHelper::goldPos().has_value());
  EXPECT_EQ(*PopHelper::goldPos(), engine::Vec3(11, 2, 3));

  engine::GameObject* skin = w.Make("SkinButton", w.Make("BtnNode", w.Make("MainPanel", canvas)));
  engine::GameObject* image = w.Make("Image", skin);
  image->transform().SetPosition({-4, 5, 0});
  ASSERT_TRUE(PopHelper::weaponPos().has_value());
  EXPECT_EQ(*PopHelper::weaponPos(), engine::Vec3(-4, 5, 0));
}

TEST(PopHelperSprites, WeaponSpriteComesFromTheTexturesFolder) {
  testing_support::TempDir dir;
  dir.Write("content/Textures/blade.png", "image");
  engine::AssetCatalogue catalogue(dir.File("content"));
  testing_support::TestWorld w;
  w->services().Provide(catalogue);
  std::vector<std::string> asked;
  // A stand-in image loader: the test is about the address, not about decoding.
  catalogue.RegisterLoader(
      ".png", [&](const engine::LoadRequest& req) -> engine::Result<std::shared_ptr<engine::Asset>> {
        asked.push_back(req.address);
        return std::shared_ptr<engine::Asset>(engine::Sprite::Whole(std::make_shared<engine::Texture>(4, 2)));
      });
  // The helper adds both the folder and the ".png" ending, as the recorded address shows. The
  // width of 4 comes from the loader's 4 by 2 texture.
  auto sprite = PopHelper::GetWeaponByPath("blade");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect().width, 4);
  EXPECT_EQ(asked, std::vector<std::string>{"Textures/blade.png"});
  testing_support::LogCapture log;
  // A missing file gives null and one can tell which from the log, because the error holds the
  // full address.
  EXPECT_EQ(PopHelper::GetWeaponByPath("axe"), nullptr);
  EXPECT_TRUE(log.HasError("'Textures/axe.png'"));
}

using PopHelperGold = boottest::ProfileFixture;

TEST_F(PopHelperGold, SaveGoldAddsToTheBalanceAndNotifies) {
  std::vector<int> heard;
  game::UserModel::Instance().OnGoldChange.Connect([&](int g) { heard.push_back(g); });
  // The balance goes 40, then 40 + 60 = 100, then 100 - 150 = -50: it is not held at zero.
  // SaveWeapon changes no gold, so three notifications are heard.
  game::UserModel::Instance().SetGold(40);
  PopHelper::SaveGold(60);
  PopHelper::SaveGold(-150);
  PopHelper::SaveWeapon(3);
  EXPECT_EQ(game::UserModel::Instance().Gold(), -50);
  EXPECT_EQ(store.GetInt("d_67gold"), -50);
  EXPECT_EQ(heard, (std::vector<int>{40, 100, -50}));
}

}  // namespace
