#pragma once
// A marker across the track where a slide starts or ends: the runner passing it shows or hides the
// board under its feet and takes the marker's speed factor. A slide is one marker that shows the board
// with a factor and one that hides it with factor 1.
#include "engine/core/Component.h"

namespace game {

class SlidingRoad : public engine::Component {
  ENGINE_COMPONENT(SlidingRoad, engine::Component)
 public:
  bool isShowSlidingPlate = false;
  float speedScale = 1;

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("isShowSlidingPlate", &SlidingRoad::isShowSlidingPlate);
    f.Add("speedScale", &SlidingRoad::speedScale);
  }
};

}  // namespace game
