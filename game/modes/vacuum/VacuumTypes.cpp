/*
 * Registers the vacuum component types in one call, so that the type registry knows them before
 * objects are built from it.
 */
#include "game/modes/vacuum/VacuumTypes.h"

#include "game/modes/vacuum/VCGameController.h"
#include "game/modes/vacuum/VCNpc.h"
#include "game/modes/vacuum/VCPlayer.h"
#include "game/modes/vacuum/VacuumCleaner.h"

namespace game {

void RegisterVacuumTypes(engine::TypeRegistry& types) {
  types.Add<VCGameController>();
  types.Add<VCPlayer>();
  types.Add<VCNpc>();
  types.Add<VacuumCleaner>();
}

}  // namespace game
