/*
 * Shows a full-screen ad by instantiating the overlay prefab and handing the show and its callback
 * to the prefab's AdOverlay. Each path through Present passes the callback on exactly once, to the
 * overlay or to the timed fallback, so an unusable prefab still leaves someone to report the end.
 */
#include "sdk/ads/OverlayAdPresenter.h"

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"
#include "sdk/ads/AdOverlay.h"
#include "sdk/ads/AdsTypes.h"

namespace sdk {

OverlayAdPresenter::OverlayAdPresenter(engine::World& world, engine::AssetCatalogue& catalogue,
                                       Dispatch& dispatch, std::string prefabAddress)
    : world_(world), catalogue_(catalogue), fallback_(dispatch), prefab_(std::move(prefabAddress)) {
  // The overlay prefab names the sdk's own component.
  RegisterAdsTypes(engine::TypeRegistry::Global());
}

void OverlayAdPresenter::Present(const AdShow& show, std::function<void(bool)> finished) {
  auto prefab = catalogue_.LoadAs<engine::PrefabAsset>(prefab_);
  // A prefab can load and still have no root, so both are checked before the dereference.
  if (!prefab || !prefab.value()->root()) {
    engine::Log::Error("ads: test ad overlay '" + prefab_ + "' cannot be shown (" +
                       (prefab ? std::string("no template") : prefab.error()) +
                       "); closing it after its duration");
    fallback_.Present(show, std::move(finished));
    return;
  }
  engine::GameObject* overlay = world_.Instantiate(*prefab.value()->root());
  // Keeps a scene load during the ad from destroying the overlay, which will hold `finished`.
  world_.DontDestroyOnLoad(overlay);
  auto* ad = overlay->GetComponent<AdOverlay>();
  if (!ad) {
    engine::Log::Error("ads: test ad overlay '" + prefab_ +
                       "' has no AdOverlay component; closing it after its duration");
    // The instance already exists and would survive scene loads, so it is removed before falling
    // back.
    world_.Destroy(overlay);
    fallback_.Present(show, std::move(finished));
    return;
  }
  ad->Begin(show, std::move(finished));
}

}  // namespace sdk
