#pragma once
// The run scene's blade: its box collider is what cuts; size gates stretch it along its length.
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

namespace game {

class RunSceneRunner;

class Cutter : public engine::Component {
  ENGINE_COMPONENT(Cutter, engine::Component)
 public:
  /// The blade's visual node.
  engine::Ref<engine::Transform> changeNode;
  engine::Ref<engine::BoxCollider> boxCollider;
  engine::Vec3 startSize{1};

  void Start() override;
  /// The run-scene character carrying the blade (found in its parents before its first frame), or null.
  RunSceneRunner* player() const;
  /// Scales the blade's look by `scale` in height and its cutting box by `scale` in length.
  void OnChangeScale(float scale);

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("changeNode", &Cutter::changeNode);
  }

 private:
  engine::Ref<engine::Component> player_;
};

}  // namespace game
