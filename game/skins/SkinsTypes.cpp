/*
 * Adds UIUnlockPropBar to the type registry that the caller passes in.
 */
#include "game/skins/SkinsTypes.h"

#include "game/skins/UIUnlockPropBar.h"

namespace game {

void RegisterSkinsTypes(engine::TypeRegistry& types) { types.Add<UIUnlockPropBar>(); }

}  // namespace game
