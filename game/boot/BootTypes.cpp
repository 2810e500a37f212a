#include "game/boot/BootTypes.h"

#include "game/boot/LoadManager.h"
#include "game/boot/MarlinLanch.h"
#include "game/services/AbTestLookup.h"

namespace game {

void RegisterBootTypes(engine::TypeRegistry& types) {
  types.Add<LoadManager>();
  types.Add<MarlinLanch>();
  // The services read A/B values through this lookup, so they need not include the start-up.
  SetAbTestLookup(&LoadManager::GetABTestValueByKey);
}

}  // namespace game
