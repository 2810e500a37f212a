/*
 * Checks that haptic calls made before any service exists do nothing, and that later ones arrive
 * in call order with their strength as text.
 */
#include <gtest/gtest.h>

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
