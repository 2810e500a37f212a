// Two game worlds in one process (two windows, or a test beside a run) keep their own game state.
#include <gtest/gtest.h>

#include <memory>

#include "engine/runtime/DefaultLoaders.h"
#include "game/common/WorldInstance.h"
#include "game/level/GameController.h"
#include "game/level/Level.h"
#include "game/profile/UserModel.h"
#include "tests/game/level/LevelFixture.h"

namespace leveltest {
namespace {

using game::GameController;
using GameState = GameController::GameState;

class TwoWorldsTest : public LevelFixture {
 protected:
  /// A second main scene in its own world, on the same content; it is the newer world, so outside a
  /// frame the static facades see it.
  GameController* StartSecondWorld() {
    engine::InstallDefaultLoaders(second.world(), catalogue());
    secondServices = std::make_unique<sdk::Services>(second.world(), sdk::ServicesConfig{});
    engine::GameObject* go = second.Make("Player");
    go->SetTag("Player");
    second->DontDestroyOnLoad(go);
    secondRunner = go->AddComponent<StandInRunner>();
    EXPECT_TRUE(second->LoadScene("GameScene").ok());
    GameController* c = nullptr;
    for (int i = 0; i < 120; ++i) {
      c = GameController::ins(second.world());
      if (c && c->GetState() == GameState::None) break;
      second.Step();
    }
    return c;
  }

  testing_support::TestWorld second;
  std::unique_ptr<sdk::Services> secondServices;
  StandInRunner* secondRunner = nullptr;
};

TEST_F(TwoWorldsTest, EachWorldKeepsItsOwnControllerProfileScreenRequestAndLevel) {
  GameController* first = StartMainScene();
  ASSERT_NE(first, nullptr);
  GameController* other = StartSecondWorld();
  ASSERT_NE(other, nullptr);
  ASSERT_EQ(other->GetState(), GameState::None);
  EXPECT_NE(first, other);
  EXPECT_EQ(GameController::ins(world.world()), first) << "the older world still finds its own";
  EXPECT_EQ(&first->gameObject().world(), &world.world());

  auto* profileA = game::WorldInstance<game::UserModel>::Of(world.world());
  auto* profileB = game::WorldInstance<game::UserModel>::Of(second.world());
  ASSERT_NE(profileA, nullptr);
  ASSERT_NE(profileB, nullptr);
  EXPECT_NE(profileA, profileB);

  GameController::Requests(world.world()) = {.isOpenPropUI = true, .isOpenSkinUI = true, .scrollToSkinId = 4};
  EXPECT_FALSE(GameController::Requests(second.world()).isOpenPropUI);
  EXPECT_FALSE(GameController::Requests(second.world()).isOpenSkinUI);
  EXPECT_EQ(GameController::Requests(second.world()).scrollToSkinId, -1);

  // A win in the first world ends only its run, and prebuilds only its next level.
  ASSERT_TRUE(first->levelCur && other->levelCur);
  const int otherRow = other->levelCur->levelCfg->id;
  engine::GameObject* otherPrebuild = other->levelPreObj.get();
  Tap(150, 450);
  runner->Win();
  RunFor(0.5f);
  second.RunFor(0.5f);
  EXPECT_EQ(first->GetState(), GameState::End);
  EXPECT_TRUE(first->levelPreObj);
  EXPECT_EQ(other->GetState(), GameState::None);
  EXPECT_EQ(other->levelPreObj.get(), otherPrebuild);
  EXPECT_EQ(other->levelCur->levelCfg->id, otherRow);
  EXPECT_EQ(secondRunner->state, StandInRunner::State::None);
  EXPECT_TRUE(secondRunner->sounds.empty()) << "no win sound in the other world";
  EXPECT_EQ(runner->sounds, std::vector<int>{11});
}

}  // namespace
}  // namespace leveltest
