#pragma once
// The component types of game/story, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace game {

/// Adds every component type of game/story to `types`.
void RegisterStoryTypes(engine::TypeRegistry& types);

}  // namespace game
