#pragma once
// The component types of engine/ui, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace engine {

/// Adds every component type of engine/ui to `types`.
void RegisterUiTypes(TypeRegistry& types);

}  // namespace engine
