#pragma once
// The component types of engine/anim, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace engine {

/// Adds every component type of engine/anim to `types`.
void RegisterAnimTypes(TypeRegistry& types);

}  // namespace engine
