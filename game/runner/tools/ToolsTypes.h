#pragma once
#include "engine/core/Reflection.h"

namespace game {

/// Registers the track tools' component types (laser door, lint roller, foam door, barber, wax, and the run
/// scene's blade, size gates and hair strands).
void RegisterToolsTypes(engine::TypeRegistry& types);

}  // namespace game
