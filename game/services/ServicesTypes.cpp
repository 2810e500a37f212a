/*
 * Adds CrossPromoWidget, GameAd and SdkHelper to the type registry that the caller passes in.
 */
#include "game/services/ServicesTypes.h"

#include "game/services/CrossPromoWidget.h"
#include "game/services/GameAd.h"
#include "game/services/SdkHelper.h"

namespace game {

void RegisterServicesTypes(engine::TypeRegistry& types) {
  types.Add<CrossPromoWidget>();
  types.Add<GameAd>();
  types.Add<SdkHelper>();
}

}  // namespace game
