#pragma once
// The component types of game/runner, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace game {

/// Adds every component type of game/runner to `types`.
void RegisterRunnerTypes(engine::TypeRegistry& types);

}  // namespace game
