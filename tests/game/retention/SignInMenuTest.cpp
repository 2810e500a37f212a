// The sign-in in the main scene: the HUD's start and the first won level open it by themselves, the
// menu's button opens it always, and a skin claimed on it opens the skin screen.
#include <gtest/gtest.h>

#include "engine/core/LocalClock.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/common/Common.h"
#include "game/level/LevelSeams.h"
#include "game/retention/PopManager.h"
#include "game/retention/SignRecord.h"
#include "game/retention/SignUI.h"
#include "tests/support/ShippedContentFixture.h"

namespace signmenutest {

using game::SignRecord;

// The skin screen, as far as the menu asks of it.
class StandInSkinScreen : public engine::Component, public game::UnlockScreen {
  ENGINE_COMPONENT(StandInSkinScreen, engine::Component)
 public:
  void Show() override { ++shown; }
  void ScrollTo(int skinId, bool) override { scrolledTo = skinId; }
  int shown = 0;
  // Starts at -1 because 0 is a possible skin index, so a ScrollTo that was not called cannot pass
  // for a scroll to the first skin.
  int scrolledTo = -1;
  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
  }
};
ENGINE_DEFINE_COMPONENT(StandInSkinScreen)

class SignInMenu : public testing_support::ShippedContentFixture {
 protected:
  void SetUp() override {
    ShippedContentFixture::SetUp();
    // A skip or a fatal failure inside the base SetUp returns from that function alone, so it is
    // checked here before the world is used.
    if (IsSkipped() || HasFatalFailure()) return;
    engine::TypeRegistry::Global().Add<StandInSkinScreen>();
    world.localClock = static_cast<double>(engine::LocalClock::SecondsAt({2027, 1, 3}, 12, 0));
  }
  // The sign-in setting and the level id go in before the scene loads, because the load itself
  // decides whether the panel opens and whether the button shows.
  game::GameController* Start(int levelId, const char* sign = "Open") {
    SetAb("Sign", sign);
    game::UserModel::Instance().SetLevelId(levelId);
    return LoadMainScene(240);
  }
  game::SignUI* Panel() { return world->FindObjectOfType<game::SignUI>(); }
  // Null when the canvas, the child or its Button component is missing. The search has to reach a
  // hidden button as well: the feature-off test reads activeSelf from the result.
  engine::Button* SignButton() {
    engine::GameObject* canvas = world->Find("Canvas");
    engine::Transform* b =
        canvas ? game::Common::seekChildByName(&canvas->transform(), "SignButton") : nullptr;
    return b ? b->gameObject().GetComponent<engine::Button>() : nullptr;
  }
};

TEST_F(SignInMenu, OpensByItselfAtTheMenusStartOnlyOnceALevelHasBeenWon) {
  EXPECT_FALSE(engine::Prefs::HasKey(game::PopManager::kLastOnlineTimeKey));
  ASSERT_NE(Start(0), nullptr);
  EXPECT_EQ(Panel(), nullptr) << "not on the very first start";
  EXPECT_NE(world->Find("Canvas/RewardPanel"), nullptr) << "the reward layer is under the canvas";
  EXPECT_EQ(engine::Prefs::GetString(game::PopManager::kLastOnlineTimeKey, ""),
            std::to_string(static_cast<std::int64_t>(world.clock)))
      << "the UTC time of this load";

  world.Restart();
  ASSERT_NE(Start(1), nullptr);
  game::SignUI* ui = Panel();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->gameObject().name(), "SignPanel");
  EXPECT_EQ(ui->transform().parent(), &world->Find("Canvas")->transform());
  EXPECT_TRUE(ui->btnGet->gameObject().activeSelf());
  // The same tap is repeated after the panel closes and then starts the level, which proves that
  // the panel stopped it here and not the position.
  Tap(10, 10);  // the dimmed corner, off the calendar
  EXPECT_EQ(State(), game::GameController::GameState::None)
      << "a touch on the panel does not start the level";
  ui->btnClose->Press();
  world.Step();
  Tap(10, 10);
  EXPECT_EQ(State(), game::GameController::GameState::Gaming) << "with the panel closed it does";
}

TEST_F(SignInMenu, TheFirstWonLevelOpensItOnTheWayBackToTheMenu) {
  game::GameController* gc = Start(0);
  ASSERT_NE(gc, nullptr);
  // Has to come before RestartGame: with the level id still at 0 the menu leaves the panel closed,
  // as on the very first start.
  game::UserModel::Instance().SetLevelId(1);  // what the settlement did
  gc->RestartGame(false, true, false);
  world.Step();
  EXPECT_NE(Panel(), nullptr);
}

TEST_F(SignInMenu, TheButtonShowsOnlyWithTheFeatureOnAndOpensThePanelEvenAfterTodaysClaim) {
  // Level 3 is past the first win, so the setting alone keeps the panel closed here.
  ASSERT_NE(Start(3, "Default"), nullptr);
  ASSERT_NE(SignButton(), nullptr);
  EXPECT_FALSE(SignButton()->gameObject().activeSelf());
  EXPECT_EQ(Panel(), nullptr) << "the feature is off";

  // Stamped with the clock's present reading, so the stored claim falls on the current local day
  // and the next start has nothing to offer.
  SignRecord::Store(2, std::to_string(static_cast<std::int64_t>(world.localClock)));
  world.Restart();
  ASSERT_NE(Start(3), nullptr);
  EXPECT_EQ(Panel(), nullptr) << "today's claim is taken";
  ASSERT_TRUE(SignButton()->gameObject().activeSelf());
  SignButton()->Press();
  world.Step();
  game::SignUI* ui = Panel();
  ASSERT_NE(ui, nullptr);
  EXPECT_FALSE(ui->btnGet->gameObject().activeSelf());
}

TEST_F(SignInMenu, ASkinClaimOpensTheSkinScreenAtThatSkinOnceItHasArrived) {
  // Six days claimed, the last at noon on the 2nd, while SetUp puts the clock at noon on the 3rd:
  // day 7 is due and the panel opens during the load.
  SignRecord::Store(6, std::to_string(engine::LocalClock::SecondsAt({2027, 1, 2}, 12, 0)));
  game::GameController* gc = Start(8);
  ASSERT_NE(gc, nullptr);
  engine::GameObject* screen = world.Make("UnlockSkin", world->Find("Canvas"));
  auto* skins = screen->AddComponent<StandInSkinScreen>();
  gc->unlockSkin = screen;
  game::SignUI* ui = Panel();
  ASSERT_NE(ui, nullptr);
  // Index 6 is day 7. The table's ids count from 1 and skin indices from 0, so a row with id 5
  // would mean skin 4.
  const int skin = ui->signCfg.at(6).id - 1;
  ui->btnGet->Press();
  // Half a second in, the skin is still flying and the screen must stay shut; after a full second
  // it has landed, and the panel has closed as well.
  RunFor(0.5f);
  EXPECT_EQ(skins->shown, 0);
  RunFor(0.5f);
  EXPECT_EQ(skins->shown, 1);
  EXPECT_EQ(skins->scrolledTo, skin);
  EXPECT_TRUE(game::UserModel::Instance().IsUnlockSkin(skin));
  EXPECT_EQ(Panel(), nullptr);
}

}  // namespace signmenutest
