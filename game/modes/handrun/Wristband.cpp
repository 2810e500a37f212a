#include "game/modes/handrun/Wristband.h"

#include "engine/core/TypeOf.h"
#include "game/services/GameHaptics.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Wristband)

void Wristband::OnHit() { GameHaptics::MediumImpact(); }

}  // namespace game
