#pragma once
// The component types of game/results, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace game {

/// Adds every component type of game/results to `types`.
void RegisterResultsTypes(engine::TypeRegistry& types);

}  // namespace game
