/*
 * Creates the banner strip on the first Show(true), then only toggles its active state.
 */
#include "sdk/ads/OverlayBanner.h"

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace sdk {

OverlayBanner::OverlayBanner(engine::World& world, engine::AssetCatalogue& catalogue,
                             std::string prefabAddress)
    : world_(world), catalogue_(catalogue), prefab_(std::move(prefabAddress)) {}

void OverlayBanner::Show(bool shown) {
  // A failed load sets failed_ for good, so later calls neither retry nor log again. Show(false)
  // before a strip exists loads nothing.
  if (!view_ && shown && !failed_) {
    auto prefab = catalogue_.LoadAs<engine::PrefabAsset>(prefab_);
    if (!prefab || !prefab.value()->root()) {
      failed_ = true;
      engine::Log::Error("ads: test banner '" + prefab_ + "' cannot be shown (" +
                         (prefab ? std::string("no template") : prefab.error()) + ")");
      return;
    }
    engine::GameObject* made = world_.Instantiate(*prefab.value()->root());
    world_.DontDestroyOnLoad(made);
    view_ = made;
  }
  // Null after a failed load, or when hiding came first.
  if (engine::GameObject* v = view_.get()) v->SetActive(shown);
}

}  // namespace sdk
