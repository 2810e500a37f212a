#pragma once
#include "engine/core/Reflection.h"

namespace game {

/// Registers the track objects and small behaviours placed on track pieces.
void RegisterTrackTypes(engine::TypeRegistry& types);

}  // namespace game
