/*
 * Registers the engine's one animation component type, Animator, with the given registry.
 */
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"

namespace engine {

void RegisterAnimTypes(TypeRegistry& types) { types.Add<Animator>(); }

}  // namespace engine
