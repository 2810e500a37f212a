/*
 * Adds the component types of the unlock screens and the skin room to the registry it is handed;
 * the class headers are included because Add is instantiated with each type.
 */
#include "game/skins/SkinsTypes.h"

#include "game/skins/Landmask.h"
#include "game/skins/SkinRoom.h"
#include "game/skins/SkinRoomArea.h"
#include "game/skins/UIUnlockProp.h"
#include "game/skins/UIUnlockPropBar.h"
#include "game/skins/UIUnlockSkin.h"
#include "game/skins/UnlockDecoration.h"
#include "game/skins/UnlockSkinNpc.h"

namespace game {

void RegisterSkinsTypes(engine::TypeRegistry& types) {
  types.Add<UIUnlockPropBar>();
  types.Add<UIUnlockSkin>();
  types.Add<UIUnlockProp>();
  // The skin room.
  types.Add<SkinRoom>();
  types.Add<SkinRoomArea>();
  types.Add<UnlockDecoration>();
  types.Add<Landmask>();
  types.Add<UnlockSkinNpc>();
}

}  // namespace game
