/*
 * Hands out the gold counters kept in the current world's state.
 */
#include "game/profile/DataManager.h"

#include "engine/core/TypeOf.h"
#include "game/common/WorldState.h"

namespace game {

ENGINE_DEFINE_COMPONENT(DataManager)

DataManager::Counters& DataManager::counters() { return CurrentWorldState<Counters>(); }

}  // namespace game
