#include "game/runner/tools/ToolsTypes.h"

#include "game/runner/tools/Barber.h"
#include "game/runner/tools/FoamDoor.h"
#include "game/runner/tools/LaserDoor.h"
#include "game/runner/tools/LintRoller.h"
#include "game/runner/tools/Wax.h"

namespace game {

void RegisterToolsTypes(engine::TypeRegistry& types) {
  types.Add<Barber>();
  types.Add<FoamDoor>();
  types.Add<LaserDoor>();
  types.Add<LintRoller>();
  types.Add<Wax>();
}

}  // namespace game
