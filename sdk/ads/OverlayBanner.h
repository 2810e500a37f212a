#pragma once
// The test banner in the game's window: a strip along the bottom of the screen, shown and hidden with
// the ad service's banner. It survives scene loads, like a real banner view over the game.
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace sdk {

class OverlayBanner {
 public:
  static constexpr const char* kDefaultPrefab = "services/test_banner.prefab";

  OverlayBanner(engine::World& world, engine::AssetCatalogue& catalogue,
                std::string prefabAddress = kDefaultPrefab);
  /// Shows or hides the strip (made on first show; a missing prefab is logged once and nothing shows).
  void Show(bool shown);
  /// The strip, once made.
  engine::GameObject* view() const { return view_.get(); }

 private:
  engine::World& world_;
  engine::AssetCatalogue& catalogue_;
  std::string prefab_;
  engine::Ref<engine::GameObject> view_;
  bool failed_ = false;
};

}  // namespace sdk
