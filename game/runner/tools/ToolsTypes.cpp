/*
 * Adds the eight track tool component types to the registry it is handed, one call for each, so a
 * new tool needs its own include and its own line here.
 */
#include "game/runner/tools/ToolsTypes.h"

#include "game/runner/tools/Barber.h"
#include "game/runner/tools/ChangeDoor.h"
#include "game/runner/tools/Cutter.h"
#include "game/runner/tools/FoamDoor.h"
#include "game/runner/tools/Hair.h"
#include "game/runner/tools/LaserDoor.h"
#include "game/runner/tools/LintRoller.h"
#include "game/runner/tools/Wax.h"

namespace game {

void RegisterToolsTypes(engine::TypeRegistry& types) {
  types.Add<Barber>();
  types.Add<ChangeDoor>();
  types.Add<Cutter>();
  types.Add<FoamDoor>();
  types.Add<Hair>();
  types.Add<LaserDoor>();
  types.Add<LintRoller>();
  types.Add<Wax>();
}

}  // namespace game
