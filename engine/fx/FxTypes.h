#pragma once
// The component types of engine/fx, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace engine {

/// Adds every component type of engine/fx to `types`.
void RegisterFxTypes(TypeRegistry& types);

}  // namespace engine
