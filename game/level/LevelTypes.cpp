/*
 * Fills the caller's type registry with this folder's components; a new component type needs its
 * own line here.
 */
#include "game/level/LevelTypes.h"

#include "game/level/GameController.h"
#include "game/level/GameUI.h"
#include "game/level/Guide.h"
#include "game/level/Level.h"
#include "game/level/LevelBar.h"

namespace game {

void RegisterLevelTypes(engine::TypeRegistry& types) {
  types.Add<GameController>();
  types.Add<GameUI>();
  types.Add<Guide>();
  types.Add<Level>();
  types.Add<LevelBar>();
}

}  // namespace game
