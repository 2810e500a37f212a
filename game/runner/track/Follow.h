#pragma once
// Keeps an object at a fixed offset from a target.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace game {

class Follow : public engine::Component {
  ENGINE_COMPONENT(Follow, engine::Component)
 public:
  engine::Ref<engine::Transform> target;
  /// World offset from the target's position.
  engine::Vec3 offset{0};
  /// The target's position when it was set.
  engine::Vec3 targetPos{0};

  engine::Transform* Target() const { return target.get(); }
  /// Follows `value` from the next physics step on (null stops following).
  void SetTarget(engine::Transform* value);
  void Awake() override;
  void FixedUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("target", &Follow::target);
    f.Add("offset", &Follow::offset);
  }
};

}  // namespace game
