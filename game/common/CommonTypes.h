#pragma once
// The component types of game/common, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace game {

/// Adds every component type of game/common to `types`.
void RegisterCommonTypes(engine::TypeRegistry& types);

}  // namespace game
