#include "game/boot/BootTypes.h"

#include "game/boot/AutoDestroy.h"
#include "game/boot/DataManager.h"
#include "game/boot/LoadManager.h"
#include "game/boot/MarlinLanch.h"
#include "game/boot/ParticleAutoDestroy.h"
#include "game/boot/User.h"

namespace game {

void RegisterBootTypes(engine::TypeRegistry& types) {
  types.Add<AutoDestroy>();
  types.Add<DataManager>();
  types.Add<LoadManager>();
  types.Add<MarlinLanch>();
  types.Add<ParticleAutoDestroy>();
  types.Add<User>();
}

}  // namespace game
