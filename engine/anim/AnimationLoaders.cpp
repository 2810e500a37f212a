/*
 * Lets an asset catalogue load clips and controllers by file ending: each loader parses the JSON
 * at the requested address, builds the asset from it and returns the first error as a failed
 * result.
 */
#include "engine/anim/AnimationLoaders.h"

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/ContentLoader.h"

namespace engine {

void InstallAnimationLoaders(AssetCatalogue& catalogue) {
  catalogue.RegisterLoader(".anim.json", [](const LoadRequest& req) -> Result<std::shared_ptr<Asset>> {
    auto json = ParseJsonAsset(req.catalogue, req.address);
    if (!json) return Result<std::shared_ptr<Asset>>::Fail(json.error());
    auto clip = AnimationClip::FromJson(json.value(), req.address);
    if (!clip) return Result<std::shared_ptr<Asset>>::Fail(clip.error());
    // The pointer is converted to the base type by hand because a Result of a clip is unrelated to
    // a Result of an asset; ownership stays shared.
    return std::shared_ptr<Asset>(clip.value());
  });
  catalogue.RegisterLoader(".controller.json", [](const LoadRequest& req) -> Result<std::shared_ptr<Asset>> {
    auto json = ParseJsonAsset(req.catalogue, req.address);
    if (!json) return Result<std::shared_ptr<Asset>>::Fail(json.error());
    auto ctrl = AnimatorController::FromJson(json.value(), req.catalogue, req.address);
    if (!ctrl) return Result<std::shared_ptr<Asset>>::Fail(ctrl.error());
    return std::shared_ptr<Asset>(ctrl.value());
  });
}

}  // namespace engine
