// The autopilot at the shop screens: before the first touch of a level it buys the gold skin it can pay
// for, tries on a level skin it has reached, and leaves; the run then starts in the bought skin.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/InputSystem.h"
#include "game/autoplay/Autopilot.h"
#include "game/level/GameController.h"
#include "game/profile/UserModel.h"
#include "game/runner/Player.h"
#include "tests/support/GameTestContext.h"

namespace {

using game::autoplay::Autopilot;
using game::autoplay::AutopilotStyle;

TEST(SkinPilotTest, BuysTheGoldSkinItCanPayForTriesALevelSkinAndRunsInTheBoughtOne) {
  testing_support::GameTestContext ctx;
  game::UserModel::Instance().SetLevelId(10);  // the level skin of level 10 may be tried on
  game::UserModel::Instance().SetGold(1500);
  auto owned = std::make_unique<Autopilot>(AutopilotStyle{.levels = 1});
  Autopilot* pilot = owned.get();
  engine::InputSystem::Current()->AddSource(std::move(owned));
  ASSERT_TRUE(ctx.LoadScene("GameScene").ok());
  game::GameController* gc = nullptr;
  for (int i = 0; i < 60 * 20; ++i) {
    ctx.Step();
    gc = game::GameController::ins();
    if (gc && gc->GetState() == game::GameController::GameState::Gaming) break;
  }
  ASSERT_NE(gc, nullptr);
  ASSERT_EQ(gc->GetState(), game::GameController::GameState::Gaming) << "the run started after the screen";
  EXPECT_EQ(pilot->shops().bought(), 1);
  EXPECT_EQ(pilot->shops().triedOn(), 1);
  game::UserModel& user = game::UserModel::Instance();
  EXPECT_TRUE(user.IsUnlockSkin(2)) << "the cheapest gold skin";
  EXPECT_EQ(user.Gold(), 1500 - gc->skinInfoCfgs[2].unlockCondition);
  EXPECT_EQ(user.SelectSkinId(), 2);
  EXPECT_FALSE(user.IsUnlockSkin(1)) << "the level skin was only tried on";
  EXPECT_FALSE(gc->unlockSkin->activeSelf()) << "it left the screen";
  auto* runner = dynamic_cast<game::Player*>(gc->runner());
  ASSERT_TRUE(runner && runner->skinInfo);
  EXPECT_EQ(runner->skinInfo->model, gc->skinInfoCfgs[2].model) << "runs in the bought skin";
}

}  // namespace
