#include "game/skins/SkinsTypes.h"

#include "game/skins/UIUnlockProp.h"
#include "game/skins/UIUnlockPropBar.h"
#include "game/skins/UIUnlockSkin.h"

namespace game {

void RegisterSkinsTypes(engine::TypeRegistry& types) {
  types.Add<UIUnlockPropBar>();
  types.Add<UIUnlockSkin>();
  types.Add<UIUnlockProp>();
}

}  // namespace game
