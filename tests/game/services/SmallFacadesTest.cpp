/*
 * Checks two thin wrappers through the service calls they cause. Start({}) brings the services up,
 * and the recorded events then show what reached them. The haptics test compares pulse strengths;
 * the widget test switches and destroys its object, reading the publisher's shown state after each
 * step.
 */
#include <gtest/gtest.h>

#include "game/services/CrossPromoWidget.h"
#include "game/services/GameHaptics.h"
#include "tests/game/StartupFixture.h"

namespace {

class GameHapticsTest : public gametest::StartupFixture {};

TEST_F(GameHapticsTest, PulsesReachTheServiceAndAreHarmlessWithoutOne) {
  game::GameHaptics::LightImpact();  // no services yet: nothing happens, nothing breaks
  Start({});
  game::GameHaptics::LightImpact();
  game::GameHaptics::MediumImpact();
  EXPECT_EQ(Values("haptics", "Pulse", "strength"), (std::vector<std::string>{"light", "medium"}));
}

}  // namespace

namespace {

class CrossPromoWidgetTest : public gametest::StartupFixture {};

TEST_F(CrossPromoWidgetTest, FollowsItsObjectsActiveState) {
  Start({});
  auto* go = world.Make("TernCrossPromoObj");
  go->AddComponent<game::CrossPromoWidget>();
  EXPECT_TRUE(services().publisher().isCrossPromoShown());
  go->SetActive(false);
  EXPECT_FALSE(services().publisher().isCrossPromoShown());
  go->SetActive(true);
  EXPECT_TRUE(services().publisher().isCrossPromoShown());
  world->Destroy(go);
  // Destruction shows its effect after a step; it accounts for the second of the two hides counted
  // below.
  world.Step();
  EXPECT_FALSE(services().publisher().isCrossPromoShown());
  EXPECT_EQ(events().Count("publisher", "ShowCrossPromo"), 2u);
  EXPECT_EQ(events().Count("publisher", "HideCrossPromo"), 2u);
}

}  // namespace
