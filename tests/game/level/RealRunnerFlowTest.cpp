// The level cycle on the shipped runner: the controller loads the "Player" template, hands it the
// rig, the skin and the level hooks, and the first touch starts the run.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/level/FindSeam.h"
#include "game/level/FurLook.h"
#include "game/level/Guide.h"
#include "game/runner/Player.h"
#include "tests/game/level/LevelFixture.h"

namespace {

using game::GameController;
using game::Player;
using GameState = game::GameController::GameState;

class RealRunnerFlowTest : public leveltest::LevelFixture {
 protected:
  /// Loads the main scene without a stand-in and steps until the level waits for its first touch.
  GameController* StartWithShippedRunner() {
    GameController* c = LoadMainScene(240);
    player = game::FindSeam<Player>(world.world());
    return c;
  }
  /// A finger down at (x, y) that moves to (toX, y) over a few frames and lifts.
  void Drag(float x, float y, float toX) {
    int frame = world->time().frameCount;
    std::string script;
    auto line = [&](int dt, const char* action, float px) {
      script += "f" + std::to_string(frame + dt) + " " + action + " 0 " + std::to_string(px) + " " +
                std::to_string(y) + "\n";
    };
    line(1, "down", x);
    for (int i = 1; i <= 4; ++i) line(1 + 2 * i, "move", x + (toX - x) * static_cast<float>(i) / 4);
    line(11, "up", toX);
    auto parsed = engine::ScriptedInput::Parse(script, "drag");
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    engine::InputSystem::Current()->AddSource(std::make_unique<engine::ScriptedInput>(std::move(*parsed)));
    world.Step(12);
  }
  Player* player = nullptr;
};

TEST_F(RealRunnerFlowTest, FirstTouchStartsTheShippedRunnerAlongTheTrack) {
  GameController* c = StartWithShippedRunner();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->GetState(), GameState::None);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(dynamic_cast<Player*>(c->runner()), player);
  EXPECT_TRUE(player->gameObject().activeInHierarchy());
  EXPECT_EQ(player->virtualCamera.get(), c->virtualCamera.get());
  EXPECT_EQ(c->virtualCamera->follow.get(), &player->transform());
  EXPECT_FALSE(c->LoadingText->gameObject().activeSelf());
  ASSERT_TRUE(c->guideComp && c->guideComp->fingerImage);
  EXPECT_TRUE(c->guideComp->fingerImage->enabled());
  // The skin row shown is the selected one, and the fur pieces take the controller's material.
  ASSERT_TRUE(player->skinInfo);
  EXPECT_EQ(player->skinInfo->model, c->skinInfoCfgs[0].model);
  EXPECT_EQ(game::FurLook::Of(world.world()).GetFurMaterial(), c->GetFurMaterial());
  EXPECT_EQ(game::FurLook::Of(world.world()).foamInSkyMat, c->foamInSkyMat);

  // Waiting: the runner stands on the track.
  RunFor(1);
  EXPECT_EQ(c->GetState(), GameState::None);
  engine::Vec3 start = player->transform().position();
  EXPECT_NEAR(start.z, 0, 0.2f);
  EXPECT_NEAR(start.y, 0, 1.1f);

  Tap(270, 300);
  EXPECT_EQ(c->GetState(), GameState::Gaming);
  EXPECT_EQ(player->m_state, game::Actor::State::Running);
  EXPECT_FALSE(c->guideComp->fingerImage->enabled());
  EXPECT_TRUE(c->ExitButton->gameObject().activeSelf());
  RunFor(2);
  engine::Vec3 after = player->transform().position();
  EXPECT_GT(after.z - start.z, 2 * 5.9f) << "runs forward by itself at its authored 6 units a second";
  EXPECT_NEAR(after.y, start.y, 0.3f) << "on the track, not falling";
  EXPECT_NEAR(after.x, 0, 0.05f);

  // A drag to the right steers it right without stopping it.
  Drag(270, 300, 370);
  RunFor(0.5f);
  EXPECT_GT(player->transform().position().x, 0.5f);
  EXPECT_EQ(player->m_state, game::Actor::State::Running);
  Drag(370, 300, 270);

  // Level 1 turns left at its corner: the runner comes out heading along -x on the ground.
  for (int i = 0; i < 60 * 12 && player->transform().forward().x > -0.999f; ++i) world.Step();
  RunFor(0.5f);
  engine::Vec3 p = player->transform().position(), f = player->transform().forward();
  EXPECT_NEAR(f.x, -1, 0.02f);
  EXPECT_NEAR(f.z, 0, 0.05f);
  EXPECT_LT(p.x, -3);
  EXPECT_NEAR(p.y, start.y, 0.3f);
  EXPECT_EQ(player->m_state, game::Actor::State::Running);
  EXPECT_NE(player->score, player->scoreInit)
      << "the pickups and the two-way door on the way moved the score";
}

TEST_F(RealRunnerFlowTest, TheNextLevelOpensWithTheCameraBehindTheRunnerNotFlyingInFromTheLastFinish) {
  GameController* c = StartWithShippedRunner();
  ASSERT_NE(c, nullptr);
  ASSERT_NE(player, nullptr);
  RunFor(0.5f);
  const float settled = glm::distance(c->virtualCamera->pose().position, player->transform().position());
  // As at a far finish: the rig stands well away when the next level is put in.
  c->virtualCamera->transform().SetPosition({300, 40, 900});
  RunFor(0.1f);
  c->RestartGame(false, false, false);
  for (int i = 0; i < 240 && c->GetState() != GameState::None; ++i) world.Step();
  ASSERT_EQ(c->GetState(), GameState::None);
  world.Step();
  const float now = glm::distance(c->virtualCamera->pose().position, player->transform().position());
  EXPECT_NEAR(now, settled, 1.0f) << "the rig starts where it settles behind the runner";
}

TEST_F(RealRunnerFlowTest, UpdateSkinGivesTheRunnersFurTheSkinsMaterial) {
  GameController* c = StartWithShippedRunner();
  ASSERT_NE(c, nullptr);
  ASSERT_NE(player, nullptr);
  RunFor(0.5f);
  auto furMaterials = [&] {
    std::set<const engine::Material*> seen;
    EXPECT_NE(player->furManager, nullptr);
    if (!player->furManager) return seen;
    for (const auto* list : {&player->furManager->backsFur, &player->furManager->othersFur}) {
      for (const auto& t : *list) {
        if (!t) continue;
        for (auto* r : t->gameObject().GetComponentsInChildren<engine::Renderer>(true))
          seen.insert(r->sharedMaterial().get());
      }
    }
    return seen;
  };
  // Another model (row 2, material 2), then the same model again with another material: the model
  // stays, only its fur changes colour.
  struct Case {
    int row, material;
  };
  for (Case k : {Case{2, 2}, Case{2, 6}, Case{0, 0}}) {
    SCOPED_TRACE(k.row);
    c->skinInfoCfgs[static_cast<std::size_t>(k.row)].furMaterialIndex = k.material;
    c->UpdateSkin(k.row);
    RunFor(0.2f);
    ASSERT_EQ(player->skinInfo->model, c->skinInfoCfgs[static_cast<std::size_t>(k.row)].model);
    std::set<const engine::Material*> seen = furMaterials();
    ASSERT_FALSE(seen.empty()) << "the model wears fur";
    EXPECT_EQ(seen, std::set<const engine::Material*>{c->furMat[static_cast<std::size_t>(k.material)].get()});
  }
}

TEST_F(RealRunnerFlowTest, LevelOneEndsAtItsRewardDoorsWithAWin) {
  GameController* c = StartWithShippedRunner();
  ASSERT_NE(c, nullptr);
  ASSERT_NE(player, nullptr);
  Tap(270, 300);
  ASSERT_EQ(c->GetState(), GameState::Gaming);
  for (int i = 0; i < 60 * 40 && c->GetState() == GameState::Gaming; ++i) world.Step();
  EXPECT_TRUE(player->IsWin());
  EXPECT_EQ(c->GetState(), GameState::End);
  EXPECT_GE(game::DataManager::GoldMult(), 1);
  EXPECT_EQ(game::DataManager::LevelWaitToGainGold(), 100);
  auto finished = services().events().Find("publisher", "LevelCompleted");
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0]["score"], std::lround((1 - player->GetFurPer()) * player->furPerBase))
      << "the finish reports the bare share of the body in fur units, not the fur score";
  EXPECT_NE(player->score, player->scoreInit);
}

TEST_F(RealRunnerFlowTest, AGivenUpRunWaitsAgainAtTheStartOfTheLevel) {
  GameController* c = StartWithShippedRunner();
  ASSERT_NE(c, nullptr);
  ASSERT_NE(player, nullptr);
  Tap(270, 300);
  ASSERT_EQ(c->GetState(), GameState::Gaming);
  RunFor(3);
  EXPECT_GT(player->transform().position().z, 10);
  c->GiveUp();
  EXPECT_EQ(c->GetState(), GameState::Loading);
  for (int i = 0; i < 240 && c->GetState() != GameState::None; ++i) world.Step();
  ASSERT_EQ(c->GetState(), GameState::None);
  RunFor(1);
  engine::Vec3 p = player->transform().position();
  EXPECT_NEAR(p.x, 0, 0.05f);
  EXPECT_NEAR(p.z, 0, 0.2f);
  EXPECT_NEAR(p.y, 0, 0.2f) << "stands on the new level";
  EXPECT_NEAR(player->transform().forward().z, 1, 1e-3f);
  EXPECT_EQ(player->m_state, game::Actor::State::Idle);
  EXPECT_TRUE(c->guideComp->fingerImage->enabled());
  Tap(270, 300);
  EXPECT_EQ(c->GetState(), GameState::Gaming);
  RunFor(1);
  EXPECT_GT(player->transform().position().z, 3);
}

}  // namespace
