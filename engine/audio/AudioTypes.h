#pragma once
// The component types of engine/audio, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace engine {

/// Adds every component type of engine/audio to `types`.
void RegisterAudioTypes(TypeRegistry& types);

}  // namespace engine
