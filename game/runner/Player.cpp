#include "game/runner/Player.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Player)

}  // namespace game
