#pragma once
// The component types of engine/render, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace engine {

/// Adds every component type of engine/render to `types`.
void RegisterRenderTypes(TypeRegistry& types);

}  // namespace engine
