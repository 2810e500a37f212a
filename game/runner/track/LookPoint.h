#pragma once
// A point that keeps level with a target along the track (its height and depth) but keeps its own
// sideways place: something for a camera to look at that does not swing with the runner's steering.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace game {

class LookPoint : public engine::Component {
  ENGINE_COMPONENT(LookPoint, engine::Component)
 public:
  engine::Ref<engine::Transform> followTarget;

  void FixedUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("followTarget", &LookPoint::followTarget);
  }
};

}  // namespace game
