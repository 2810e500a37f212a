/*
 * Adds the effects components to the given registry; a new component type needs its own line here.
 */
#include "game/effects/EffectsTypes.h"

#include "game/effects/HoleMgr.h"
#include "game/effects/MaskCamera.h"
#include "game/effects/UISceneTransition.h"

namespace game {

void RegisterEffectsTypes(engine::TypeRegistry& types) {
  types.Add<HoleMgr>();
  types.Add<MaskCamera>();
  types.Add<UISceneTransition>();
}

}  // namespace game
