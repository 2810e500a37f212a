/*
 * Fills the given registry through one Add call per component, so a new component needs its own
 * line here.
 */
#include "engine/fx/FxTypes.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/fx/TrailRenderer.h"

namespace engine {

void RegisterFxTypes(TypeRegistry& types) {
  types.Add<ParticleSystem>();
  types.Add<ParticleSystemRenderer>();
  types.Add<TrailRenderer>();
}

}  // namespace engine
