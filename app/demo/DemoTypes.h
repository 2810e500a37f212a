#pragma once
// The component types of app/demo, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace demo {

/// Adds every component type of app/demo to `types`.
void RegisterDemoTypes(engine::TypeRegistry& types);

}  // namespace demo
