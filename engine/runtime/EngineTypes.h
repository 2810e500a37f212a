#pragma once
// Every engine component type, registered by name: what prefabs and scenes can name.
#include "engine/core/Reflection.h"

namespace engine {

/// Adds the component types of every engine subsystem to `types`. Safe to call more than once.
void RegisterEngineTypes(TypeRegistry& types);

}  // namespace engine
