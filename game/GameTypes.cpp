#include "game/GameTypes.h"

#include "engine/runtime/EngineTypes.h"
#include "game/boot/BootTypes.h"
#include "game/retention/RetentionTypes.h"
#include "game/services/ServicesTypes.h"
#include "sdk/ads/AdsTypes.h"

namespace game {

void RegisterGameTypes(engine::TypeRegistry& types) {
  engine::RegisterEngineTypes(types);
  sdk::RegisterAdsTypes(types);
  RegisterBootTypes(types);
  RegisterRetentionTypes(types);
  RegisterServicesTypes(types);
}

}  // namespace game
