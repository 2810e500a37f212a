#pragma once
// The component types of game/level, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace game {

/// Adds every component type of game/level to `types`.
void RegisterLevelTypes(engine::TypeRegistry& types);

}  // namespace game
