/*
 * Hands the four component types of this folder, the three screens and the pop manager link, to
 * the given registry.
 */
#include "game/retention/RetentionTypes.h"

#include "game/retention/PopManagerLink.h"
#include "game/retention/RankList.h"
#include "game/retention/RankUI.h"
#include "game/retention/SignUI.h"

namespace game {

void RegisterRetentionTypes(engine::TypeRegistry& types) {
  types.Add<RankList>();
  types.Add<RankUI>();
  types.Add<PopManagerLink>();
  types.Add<SignUI>();
}

}  // namespace game
