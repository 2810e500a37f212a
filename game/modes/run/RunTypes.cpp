/*
 * Puts the run scene's controller, character and HUD types into the registry it is given.
 */
#include "game/modes/run/RunTypes.h"

#include "game/modes/run/RunGame.h"
#include "game/modes/run/RunGameUI.h"
#include "game/modes/run/RunPlayer.h"

namespace game {

void RegisterRunTypes(engine::TypeRegistry& types) {
  types.Add<RunGame>();
  types.Add<RunPlayer>();
  types.Add<RunGameUI>();
}

}  // namespace game
