#pragma once
#include "engine/core/Reflection.h"

namespace game {

/// Registers the hand run's component types (controller, shaver, bands, spots, wristbands).
void RegisterHandRunTypes(engine::TypeRegistry& types);

}  // namespace game
