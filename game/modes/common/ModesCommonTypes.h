#pragma once
// The component types of game/modes/common, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace game {

/// Adds every component type of game/modes/common to `types`.
void RegisterModesCommonTypes(engine::TypeRegistry& types);

}  // namespace game
