#pragma once
#include "engine/core/Component.h"

namespace game {

/// The publisher's cross-promotion widget as a scene object: shown while the object is active and the
/// component enabled, hidden otherwise. The main scene's controller shows and hides it by object.
class CrossPromoWidget : public engine::Component {
  ENGINE_COMPONENT(CrossPromoWidget, engine::Component)

 public:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
