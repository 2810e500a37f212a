#pragma once
// The component types of game/effects, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace game {

/// Adds every component type of game/effects to `types`.
void RegisterEffectsTypes(engine::TypeRegistry& types);

}  // namespace game
