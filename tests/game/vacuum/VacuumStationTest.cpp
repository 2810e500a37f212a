// The main track's vacuum station with the shipped runner: a pass takes off the fur in its box and
// scores it; a later pass with nothing left there shows nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Prefab.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/DefaultLoaders.h"
#include "game/GameTypes.h"
#include "game/modes/vacuum/VacuumCleaner.h"
#include "game/runner/Player.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/TestWorld.h"

namespace {

// Builds a bare world with the shipped content instead of booting the game, so a test loads only
// the station and the runner.
class VacuumStation : public ::testing::Test {
 protected:
  VacuumStation()
      : catalogue(std::string(std::getenv("FURRUN_SOURCE_DIR")) + "/content"),
        w(testing_support::TestWorldOptions{.seed = 5}) {
    // The built tables and prefabs lie outside the source tree's content folder, so their folder
    // is added as a second root.
    catalogue.AddContentRoot(FURRUN_GENERATED_CONTENT_DIR);
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    engine::InstallDefaultLoaders(w.world(), catalogue);
  }
  void SetUp() override { FURRUN_NEED_BUILT_CONTENT("tables/man_01.bytes"); }
  engine::GameObject* Load(const std::string& address) {
    auto prefab = catalogue.LoadAs<engine::PrefabAsset>(address);
    // A failed load is recorded here but does not end the test. The caller gets null and has to
    // assert on it.
    EXPECT_TRUE(prefab) << prefab.error();
    return prefab ? w->Instantiate(*prefab.value()->root()) : nullptr;
  }

  // Declared before the world, so it is destroyed after it: the world's loaders were set up with
  // this catalogue.
  engine::AssetCatalogue catalogue;
  testing_support::TestWorld w;
};

TEST_F(VacuumStation, APassTakesTheFurInTheBoxAndALaterPassFindsNoneLeft) {
  testing_support::LogCapture log;
  engine::GameObject* group = Load("groups/g_vacuum.prefab");
  engine::GameObject* runnerObject = Load("Player.prefab");
  ASSERT_TRUE(group && runnerObject);
  auto* player = runnerObject->GetComponent<game::Player>();
  // No game controller exists here, so the runner is told directly that a game is in progress.
  player->level.gameState = [] { return game::Player::kGameGaming; };
  w.Step(3);
  ASSERT_TRUE(player->furManager);
  player->furManager->InitRandomFurCount(1.0f);
  auto* station = group->GetComponentInChildren<game::VacuumCleaner>();
  ASSERT_NE(station, nullptr);
  ASSERT_TRUE(station->effectObj);
  EXPECT_FALSE(station->effectObj->activeSelf());
  // The runner stands in the station's box, as it does while running through it.
  runnerObject->transform().SetPosition(station->transform().position());
  auto* body = runnerObject->GetComponent<engine::Collider>();
  const float furBefore = player->furManager->GetFurPer();
  const int scoreBefore = player->score;
  station->OnTriggerEnter(body);
  const float furAfter = player->furManager->GetFurPer();
  EXPECT_LT(furAfter, furBefore);
  EXPECT_GT(furAfter, 0) << "only the fur inside the box goes";
  // The score is 45 times the share of fur lost, rounded up: a loss of 0.25 gives 11.25 and so 12.
  // Taking off 0.001 first keeps a product like 9.000001 from becoming 10.
  EXPECT_EQ(player->score - scoreBefore, static_cast<int>(std::ceil((furBefore - furAfter) * 45 - 1e-3f)));
  EXPECT_TRUE(station->effectObj->activeSelf());
  // Hidden by hand, so that the last check shows whether the second pass turned it on again.
  station->effectObj->SetActive(false);
  station->OnTriggerEnter(body);
  EXPECT_EQ(player->furManager->GetFurPer(), furAfter);
  // Still measured from before the first pass, so an equal result means the second one scored
  // nothing.
  EXPECT_EQ(player->score - scoreBefore, static_cast<int>(std::ceil((furBefore - furAfter) * 45 - 1e-3f)));
  EXPECT_FALSE(station->effectObj->activeSelf()) << "nothing left there: nothing shown";
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

}  // namespace
