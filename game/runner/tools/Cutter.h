#pragma once
// The run scene's blade: its box collider is what cuts; size gates stretch it along its length.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

namespace game {

class Cutter : public engine::Component {
  ENGINE_COMPONENT(Cutter, engine::Component)
 public:
  /// The blade's visual node.
  engine::Ref<engine::Transform> changeNode;
  engine::Ref<engine::BoxCollider> boxCollider;
  engine::Vec3 startSize{1};

  void Start() override;
  /// Scales the blade's look by `scale` in height and its cutting box by `scale` in length.
  void OnChangeScale(float scale);

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("changeNode", &Cutter::changeNode);
  }
};

}  // namespace game
