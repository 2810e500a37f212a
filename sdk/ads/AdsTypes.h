#pragma once
// The component types of sdk/ads, registered by name for prefabs and scenes.
#include "engine/core/Reflection.h"

namespace sdk {

/// Adds every component type of sdk/ads to `types`.
void RegisterAdsTypes(engine::TypeRegistry& types);

}  // namespace sdk
