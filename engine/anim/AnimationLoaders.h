#pragma once
#include "engine/assets/AssetCatalogue.h"

namespace engine {

/// Registers the ".anim.json" (AnimationClip) and ".controller.json" (AnimatorController) loaders.
void InstallAnimationLoaders(AssetCatalogue& catalogue);

}  // namespace engine
