/*
 * Adds the two ranking components to the registry the caller passes in.
 */
#include "game/retention/RetentionTypes.h"

#include "game/retention/RankList.h"
#include "game/retention/RankUI.h"

namespace game {

void RegisterRetentionTypes(engine::TypeRegistry& types) {
  types.Add<RankList>();
  types.Add<RankUI>();
}

}  // namespace game
