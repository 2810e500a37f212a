#pragma once
// The shared helpers under their one familiar name: catalogue loads, child lookup by name, the seeded
// integers, the material rendering-mode switch and the coin flight. A unit that needs one of them can
// include that concept's header alone.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/common/CatalogueLoad.h"
#include "game/common/ChildSearch.h"
#include "game/common/GoldInfo.h"
#include "game/common/RenderingMode.h"
#include "game/common/SeededRandom.h"

namespace engine {
class Transform;
}

namespace game {

class Common : public CatalogueLoad, public ChildSearch, public SeededRandom, public RenderingModeSwitch {
 public:
  /// The coin layout of flights that give none.
  static constexpr const std::array<GoldInfo, 14>& g_goldCfg = kDefaultGoldLayout;

  /// Coin flight from `pos` to `toPos` (both local to `parent`): one coin per layout entry (the default
  /// 14-coin layout when `goldCfg` is null) showing `goldSkin` from "UI Sprite Atlas", scaled by
  /// entry scale × `scale` and turned `rotate` degrees about z. With `isPlayDisperseAction` the coins
  /// spread to their offsets and grow from nothing in 0.3 s, else they start there. Each coin waits
  /// its departure delay (GoldFlightTiming), flies in 0.5 s, fades in 0.05 s, then `listener` gets the
  /// arrival number (0, 1, 2... in arrival order) and the coin is destroyed. `onLastArrival` runs once,
  /// right after the listener has heard the last coin land (at once for an empty layout). Drawn by the
  /// effects' GoldFlyEffect.
  static void playGoldFlyEffect(engine::Vec3 pos, engine::Vec3 toPos, const std::string& goldSkin,
                                engine::Transform* parent, std::function<void(int)> listener, float scale = 1,
                                const std::vector<GoldInfo>* goldCfg = nullptr,
                                bool isPlayDisperseAction = true, float rotate = 0,
                                std::function<void()> onLastArrival = {});
};

}  // namespace game
