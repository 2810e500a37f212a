/*
 * Hands the folder's component types to the caller's registry, one Add per type.
 */
#include "game/common/CommonTypes.h"

#include "game/common/AutoDestroy.h"
#include "game/common/ParticleAutoDestroy.h"

namespace game {

void RegisterCommonTypes(engine::TypeRegistry& types) {
  types.Add<AutoDestroy>();
  types.Add<ParticleAutoDestroy>();
}

}  // namespace game
