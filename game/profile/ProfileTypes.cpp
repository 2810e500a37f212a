/*
 * Registers the profile's component types, DataManager and User, with the given registry.
 */
#include "game/profile/ProfileTypes.h"

#include "game/profile/DataManager.h"
#include "game/profile/User.h"

namespace game {

void RegisterProfileTypes(engine::TypeRegistry& types) {
  types.Add<DataManager>();
  types.Add<User>();
}

}  // namespace game
