#pragma once
// The component types of game/retention, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace game {

/// Adds every component type of game/retention to `types`.
void RegisterRetentionTypes(engine::TypeRegistry& types);

}  // namespace game
