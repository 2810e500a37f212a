#pragma once
// Every component type the game's content can name: the engine's, the platform stand-ins' and the game's.
#include "engine/core/Reflection.h"

namespace game {

/// Adds the engine's, the sdk's and every game subsystem's component types to `types`.
void RegisterGameTypes(engine::TypeRegistry& types);

}  // namespace game
