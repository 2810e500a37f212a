/*
 * Adds AdOverlay to the given registry, where prefabs find it by name.
 */
#include "sdk/ads/AdsTypes.h"

#include "sdk/ads/AdOverlay.h"

namespace sdk {

void RegisterAdsTypes(engine::TypeRegistry& types) { types.Add<AdOverlay>(); }

}  // namespace sdk
