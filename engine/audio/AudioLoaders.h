#pragma once
#include "engine/assets/AssetCatalogue.h"

namespace engine {

/// Registers the ".wav" and ".sfx.json" (synthesised) AudioClip loaders.
void InstallAudioLoaders(AssetCatalogue& catalogue);

}  // namespace engine
