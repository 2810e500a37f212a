#include "game/boot/BootTypes.h"

#include "game/boot/AutoDestroy.h"
#include "game/boot/DataManager.h"
#include "game/boot/LoadManager.h"
#include "game/boot/MarlinLanch.h"
#include "game/boot/ParticleAutoDestroy.h"
#include "game/boot/User.h"
#include "game/services/AbTestLookup.h"

namespace game {

void RegisterBootTypes(engine::TypeRegistry& types) {
  types.Add<AutoDestroy>();
  types.Add<DataManager>();
  types.Add<LoadManager>();
  types.Add<MarlinLanch>();
  types.Add<ParticleAutoDestroy>();
  types.Add<User>();
  // The services read A/B values through this lookup, so they need not include the start-up.
  SetAbTestLookup(&LoadManager::GetABTestValueByKey);
}

}  // namespace game
