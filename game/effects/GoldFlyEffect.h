#pragma once
// The coin flight: coins spread from a point and fly one by one to a target, reporting each arrival.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/common/GoldInfo.h"

namespace engine {
class Transform;
}

namespace game {

struct GoldFlyEffect {
  /// Flies coins from `pos` to `toPos` (both local to `parent`); see Common::playGoldFlyEffect.
  static void Play(engine::Vec3 pos, engine::Vec3 toPos, const std::string& goldSkin,
                   engine::Transform* parent, std::function<void(int)> listener, float scale = 1,
                   const std::vector<GoldInfo>* goldCfg = nullptr, bool isPlayDisperseAction = true,
                   float rotate = 0, std::function<void()> onLastArrival = {});
};

}  // namespace game
