#pragma once
// The component types of engine/camera, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace engine {

/// Adds every component type of engine/camera to `types`.
void RegisterCameraTypes(TypeRegistry& types);

}  // namespace engine
