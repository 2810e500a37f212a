#pragma once
// The component types of engine/core, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace engine {

/// Adds every component type of engine/core to `types`.
void RegisterCoreTypes(TypeRegistry& types);

}  // namespace engine
