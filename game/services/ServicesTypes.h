#pragma once
// The component types of game/services, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace game {

/// Adds every component type of game/services to `types`.
void RegisterServicesTypes(engine::TypeRegistry& types);

}  // namespace game
