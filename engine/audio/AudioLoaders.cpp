/*
 * Adds two catalogue loaders that turn an address into an AudioClip: one reads bytes and decodes
 * them as WAV, the other parses JSON and synthesises the samples. Each stops at the first step
 * that fails and returns that step's error.
 */
#include "engine/audio/AudioLoaders.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ContentLoader.h"
#include "engine/audio/SynthClip.h"
#include "engine/audio/WavReader.h"

namespace engine {

void InstallAudioLoaders(AssetCatalogue& catalogue) {
  catalogue.RegisterLoader(".wav", [](const LoadRequest& req) -> Result<std::shared_ptr<Asset>> {
    auto bytes = req.catalogue.ReadBytes(req.address);
    if (!bytes) return Result<std::shared_ptr<Asset>>::Fail(bytes.error());
    auto clip = ReadWav(bytes.value(), req.address);
    if (!clip) return Result<std::shared_ptr<Asset>>::Fail(clip.error());
    // The clip is handed over as a pointer to its base class, Asset.
    return std::shared_ptr<Asset>(clip.value());
  });
  catalogue.RegisterLoader(".sfx.json", [](const LoadRequest& req) -> Result<std::shared_ptr<Asset>> {
    auto json = ParseJsonAsset(req.catalogue, req.address);
    if (!json) return Result<std::shared_ptr<Asset>>::Fail(json.error());
    auto clip = SynthesizeClip(json.value(), req.address);
    if (!clip) return Result<std::shared_ptr<Asset>>::Fail(clip.error());
    return std::shared_ptr<Asset>(clip.value());
  });
}

}  // namespace engine
