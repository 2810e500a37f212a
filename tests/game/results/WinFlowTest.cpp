// A won level in the main scene with the shipped runner: the unlock bar, the settlement, the coins
// paid on arrival, and the next level; a new run finds the same level and gold in the settings store.
#include "engine/ui/Button.h"
#include "game/level/Level.h"
#include "game/results/ADBtnGroup.h"
#include "game/results/Settle.h"
#include "tests/game/results/ResultsFixture.h"

namespace resultstest {
namespace {

using GameState = game::GameController::GameState;

class WinFlowTest : public ResultsFixture {
 protected:
  engine::GameObject* Find(game::GameController* c, const std::string& name) {
    for (const std::string& n : {name + "(Clone)", name}) {
      engine::Transform* t = game::Common::seekChildByName(c->canvas.get(), n);
      if (t && !t->gameObject().isDestroying()) return &t->gameObject();
    }
    return nullptr;
  }
  /// Steps until `name` is open under the canvas, at most `seconds`.
  engine::GameObject* WaitFor(game::GameController* c, const std::string& name, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (engine::GameObject* go = Find(c, name)) return go;
      world.Step();
    }
    return Find(c, name);
  }
};

TEST_F(WinFlowTest, WinSettlesPaysOnArrivalAndPlaysTheNextLevel) {
  game::GameController* c = StartMainScene();
  ASSERT_TRUE(c && player);
  ASSERT_TRUE(c->GetNextLevelUnlockSkin().has_value()) << "a level skin is due: the bar comes first";
  Tap(270, 300);
  RunFor(1);
  game::DataManager::SetLevelGainGold(20);
  game::DataManager::SetGoldMult(3);
  game::UserModel::Instance().SetGold(20);  // the picked-up coins were paid as they landed
  player->SetState(game::Actor::State::Win);
  RunFor(2.9f);
  EXPECT_EQ(Find(c, "UnlockPropBar"), nullptr);
  ASSERT_NE(WaitFor(c, "UnlockPropBar", 0.3f), nullptr);
  EXPECT_EQ(Find(c, "SettlePanel"), nullptr) << "the bar comes before the settlement";
  engine::GameObject* panel = WaitFor(c, "SettlePanel", 3);
  ASSERT_NE(panel, nullptr) << "opens when the bar closes";
  EXPECT_EQ(game::UserModel::Instance().LevelId(), 1) << "advanced as the settlement shows";
  auto* group = panel->GetComponentInChildren<game::ADBtnGroup>(true);
  ASSERT_NE(group, nullptr);
  // The door multiplier counts the credited coins twice more, and the pending win gold three times.
  const int total = panel->GetComponent<game::Settle>()->TotalGold();
  EXPECT_EQ(total, 40 + 3 * game::DataManager::LevelWaitToGainGold());
  const int paid = 20 + total;
  RunFor(2.2f);
  group->cancelButton->Press();
  RunFor(0.5f);
  EXPECT_EQ(Gold(), 20) << "not before the second coin lands";
  RunFor(1);
  EXPECT_EQ(Gold(), paid);
  for (int i = 0; i < 120 && State() != GameState::None; ++i) world.Step();
  EXPECT_EQ(State(), GameState::None);
  ASSERT_TRUE(c->levelCur);
  EXPECT_EQ(c->levelCur->levelCfg->id, 2);
  EXPECT_EQ(Gold(), paid) << "paid once";

  // A new run reads the same level and gold from the settings store.
  game::UserModel::Dispose();
  EXPECT_EQ(game::UserModel::Instance().LevelId(), 1);
  EXPECT_EQ(game::UserModel::Instance().Gold(), paid);
}

}  // namespace
}  // namespace resultstest
