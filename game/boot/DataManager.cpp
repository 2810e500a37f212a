/*
 * Defines the DataManager component type; its counters are the header's inline statics.
 */
#include "game/boot/DataManager.h"

#include "engine/core/TypeOf.h"

namespace game {

ENGINE_DEFINE_COMPONENT(DataManager)

}  // namespace game
