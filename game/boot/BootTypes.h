#pragma once
// The component types of game/boot, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace game {

/// Adds every component type of game/boot to `types`.
void RegisterBootTypes(engine::TypeRegistry& types);

}  // namespace game
