#pragma once
// Full-screen test ads drawn in the game's window: an overlay prefab with a countdown and a close
// button (see AdOverlay). When the prefab cannot be loaded the ad still closes after its duration,
// so the game never waits on an ad that is not there.
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/World.h"
#include "sdk/ads/AdPresenter.h"
#include "sdk/common/Dispatch.h"

namespace sdk {

class OverlayAdPresenter : public AdPresenter {
 public:
  static constexpr const char* kDefaultPrefab = "services/test_ad.prefab";

  OverlayAdPresenter(engine::World& world, engine::AssetCatalogue& catalogue, Dispatch& dispatch,
                     std::string prefabAddress = kDefaultPrefab);
  void Present(const AdShow& show, std::function<void(bool watchedToEnd)> finished) override;

 private:
  engine::World& world_;
  engine::AssetCatalogue& catalogue_;
  TimedAdPresenter fallback_;
  std::string prefab_;
};

}  // namespace sdk
