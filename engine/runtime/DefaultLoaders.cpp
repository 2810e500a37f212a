#include "engine/runtime/DefaultLoaders.h"

#include "engine/assets/ContentLoader.h"
#include "engine/assets/DataAsset.h"

namespace engine {

void InstallDefaultLoaders(World& world, AssetCatalogue& catalogue) {
  InstallContentLoaders(world, catalogue);
  InstallDataAssetLoader(catalogue);
}

}  // namespace engine
