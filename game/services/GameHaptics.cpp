/*
 * Forwards an impact pulse to the current services' haptics, looked up anew on the call, never
 * cached.
 */
#include "game/services/GameHaptics.h"

#include "sdk/Services.h"

namespace game {

void GameHaptics::LightImpact() {
  if (auto* s = sdk::Services::Current()) s->haptics().LightImpact();
}

void GameHaptics::MediumImpact() {
  if (auto* s = sdk::Services::Current()) s->haptics().MediumImpact();
}

}  // namespace game
