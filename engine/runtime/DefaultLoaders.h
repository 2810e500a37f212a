#pragma once
// The asset loaders every catalogue has (prefabs, scenes, settings assets, and each engine subsystem's
// own data files), installed in one place for the game, the tools and tests.
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/World.h"

namespace engine {

/// Registers every engine asset loader with `catalogue` and every engine component type, makes `world`
/// load scenes through the catalogue and completes its asynchronous loads in `world`'s frame
/// (CatalogueSystem).
void InstallDefaultLoaders(World& world, AssetCatalogue& catalogue);

}  // namespace engine
