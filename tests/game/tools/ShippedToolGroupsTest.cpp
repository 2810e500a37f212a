// The shipped tool groups with the shipped runner: each loads cleanly, and a runner that runs through
// it is stopped (or not) as the tool says, comes out running and has lost fur.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Prefab.h"
#include "engine/runtime/DefaultLoaders.h"
#include "game/GameTypes.h"
#include "game/boot/GMSettings.h"
#include "game/boot/LoadManager.h"
#include "game/runner/Player.h"
#include "game/runner/tools/Barber.h"
#include "game/runner/tools/FoamDoor.h"
#include "game/runner/tools/LaserDoor.h"
#include "game/runner/tools/LintRoller.h"
#include "game/runner/tools/Wax.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/TestWorld.h"

namespace {

// One case of the suite: the prefab to load and what the run through it should look like.
struct ToolGroup {
  const char* group;
  float length;  // SP to EP
  bool stops;    // the runner boards for a scene
};

class ShippedToolGroups : public ::testing::TestWithParam<ToolGroup> {
 protected:
  // FURRUN_SOURCE_DIR must be set in the environment when the tests run. The catalogue is declared
  // before the world and so is destroyed after it, which matters because the world's loaders are
  // installed with it.
  ShippedToolGroups()
      : catalogue(std::string(std::getenv("FURRUN_SOURCE_DIR")) + "/content"),
        w(testing_support::TestWorldOptions{.seed = 3}) {
    catalogue.AddContentRoot(FURRUN_GENERATED_CONTENT_DIR);
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    engine::InstallDefaultLoaders(w.world(), catalogue);
  }
  void SetUp() override { FURRUN_NEED_BUILT_CONTENT("tables/man_01.bytes"); }
  // A failed load is recorded as a test failure and gives null, so the caller has to check the
  // pointer. ASSERT cannot be used here because it returns without a value.
  engine::GameObject* Load(const std::string& address) {
    auto prefab = catalogue.LoadAs<engine::PrefabAsset>(address);
    EXPECT_TRUE(prefab) << prefab.error();
    return prefab ? w->Instantiate(*prefab.value()->root()) : nullptr;
  }

  engine::AssetCatalogue catalogue;
  testing_support::TestWorld w;
};

TEST_P(ShippedToolGroups, TheRunnerComesThroughRunningWithLessFur) {
  const ToolGroup& g = GetParam();
  // Capturing starts before the prefabs are loaded, so errors from loading count in the final
  // check as well.
  testing_support::LogCapture log;
  engine::GameObject* group = Load(std::string("groups/") + g.group + ".prefab");
  engine::GameObject* runnerObject = Load("Player.prefab");
  ASSERT_TRUE(group && runnerObject);
  auto* player = runnerObject->GetComponent<game::Player>();
  // No level is running here, so the player is told directly that the game is in play.
  player->level.gameState = [] { return game::Player::kGameGaming; };
  w.Step(3);
  ASSERT_TRUE(player->furManager);
  player->furManager->InitRandomFurCount(0.8f);
  const float furBefore = player->furManager->GetFurPer();
  const int scoreBefore = player->score;
  player->SetState(game::Actor::State::Running);

  bool boarded = false;
  // The run ends 2 units past the group's end or after 720 frames, whichever comes first. A runner
  // that gets stuck therefore fails the distance check below instead of looping forever.
  for (int frame = 0; frame < 60 * 12 && runnerObject->transform().position().z < g.length + 2; ++frame) {
    w.Step();
    // Boarding is over again by the time the runner leaves, so it is sampled each frame and
    // remembered.
    boarded = boarded || player->m_state == game::Actor::State::Boarding;
  }
  EXPECT_GT(runnerObject->transform().position().z, g.length) << "the runner got through";
  // This works both ways: a group marked false, such as g_laser, fails if the runner boards even
  // for one frame.
  EXPECT_EQ(boarded, g.stops);
  w.Step(60 * 3);  // late removals (foam, wax) land after the runner has left
  EXPECT_LT(player->furManager->GetFurPer(), furBefore);
  EXPECT_GT(player->score, scoreBefore);
  EXPECT_FALSE(player->IsSheildTouch());
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

// The last argument names each case after its group. Such names must be unique and hold only
// letters, digits and underscores, so a new group's name has to fit that.
INSTANTIATE_TEST_SUITE_P(Tools, ShippedToolGroups,
                         ::testing::Values(ToolGroup{"g_laser", 12, false},
                                           ToolGroup{"g_laser_high", 12, false},
                                           ToolGroup{"g_lintroller", 14, true},
                                           ToolGroup{"g_foamdoor", 12, true},
                                           ToolGroup{"g_barber", 14, false}, ToolGroup{"g_wax", 16, true}),
                         [](const auto& info) { return std::string(info.param.group); });

}  // namespace
