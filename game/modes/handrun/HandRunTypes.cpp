/*
 * Hands the hand run's controller, shaver, bands, spots and wristbands to the registry it is
 * given, and keeps no state of its own.
 */
#include "game/modes/handrun/HandRunTypes.h"

#include "game/modes/handrun/HandAcne.h"
#include "game/modes/handrun/HandHair.h"
#include "game/modes/handrun/HandPlayer.h"
#include "game/modes/handrun/HandRunGame.h"
#include "game/modes/handrun/Wristband.h"

namespace game {

void RegisterHandRunTypes(engine::TypeRegistry& types) {
  types.Add<HandAcne>();
  types.Add<HandHair>();
  types.Add<HandPlayer>();
  types.Add<HandRunGame>();
  types.Add<Wristband>();
}

}  // namespace game
