#pragma once
#include "engine/core/Reflection.h"

namespace game {

/// Registers the unlock screens' component types.
void RegisterSkinsTypes(engine::TypeRegistry& types);

}  // namespace game
