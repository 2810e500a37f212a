#pragma once
// The component types of game/modes/run, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace game {

/// Adds every component type of game/modes/run to `types`.
void RegisterRunTypes(engine::TypeRegistry& types);

}  // namespace game
