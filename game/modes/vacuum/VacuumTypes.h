#pragma once
#include "engine/core/Reflection.h"

namespace game {

/// The vacuum mode's component types (its controller, runner and NPCs, and the main track's station).
void RegisterVacuumTypes(engine::TypeRegistry& types);

}  // namespace game
