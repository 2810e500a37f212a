#include "engine/runtime/DefaultLoaders.h"

#include "engine/anim/AnimationLoaders.h"
#include "engine/assets/CatalogueSystem.h"
#include "engine/assets/ContentLoader.h"
#include "engine/assets/DataAsset.h"
#include "engine/audio/AudioLoaders.h"
#include "engine/render/RenderLoaders.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

void InstallDefaultLoaders(World& world, AssetCatalogue& catalogue) {
  // Content names component types, so every engine type must be known before the first load.
  RegisterEngineTypes(TypeRegistry::Global());
  InstallContentLoaders(world, catalogue);
  InstallDataAssetLoader(catalogue);
  InstallAnimationLoaders(catalogue);
  InstallAudioLoaders(catalogue);
  InstallRenderLoaders(catalogue);
  InstallSpriteAtlasLoader(catalogue);
  CatalogueSystem::Install(world, catalogue);
}

}  // namespace engine
