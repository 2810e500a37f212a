/*
 * Adds one component type, Transform, to the registry passed in.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Transform.h"

namespace engine {

void RegisterCoreTypes(TypeRegistry& types) { types.Add<Transform>(); }

}  // namespace engine
