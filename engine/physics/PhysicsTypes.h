#pragma once
// The component types of engine/physics, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace engine {

/// Adds every component type of engine/physics to `types`.
void RegisterPhysicsTypes(TypeRegistry& types);

}  // namespace engine
