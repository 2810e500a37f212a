#pragma once
// The reward panel ("UI/RewardPanel"): flies coins from a point to the profile's gold counter, or a
// won item's picture to the skin button, and reports when they have arrived.
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/common/GoldInfo.h"

namespace game {

class RewardUI : public engine::Component {
  ENGINE_COMPONENT(RewardUI, engine::Component)
 public:
  /// The coin picture that is cloned for every coin.
  engine::Ref<engine::Image> imageIcon;
  /// Coins in flight.
  std::vector<engine::Ref<engine::GameObject>> goldList;
  /// Its own copy of the default coin layout (only the offsets are used).
  std::vector<GoldInfo> gold_cfg{kDefaultGoldLayout.begin(), kDefaultGoldLayout.end()};

  /// Coins from `startPos` (panel space) to the gold counter; `action` runs after the last departure
  /// plus the flight time (1.1 s with spreading, 0.85 s without).
  void playGoldFlyEffect(engine::Vec3 startPos, bool isyDisperse, std::function<void()> action);
  /// The item's picture flies from `startPos` to the skin button's image in 0.8 s, then `action`.
  void playGoodsFlyEffect(engine::Vec3 startPos, std::shared_ptr<engine::Sprite> sprite,
                          std::function<void()> action);

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("imageIcon", &RewardUI::imageIcon);
  }

 private:
  engine::GameObject* CloneIcon(const std::shared_ptr<engine::Sprite>& sprite, engine::Vec3 at);
  /// A scene object's descendant (each name found below the one before) in this panel's space; the
  /// panel's own origin when any is missing.
  engine::Vec3 TargetIn(const char* object, std::initializer_list<const char*> descendants) const;
};

}  // namespace game
