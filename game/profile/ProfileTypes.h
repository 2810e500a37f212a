#pragma once
// The component types of game/profile, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace game {

/// Adds every component type of game/profile to `types`.
void RegisterProfileTypes(engine::TypeRegistry& types);

}  // namespace game
