#pragma once
// The vacuum station of the main track: every pass of the runner through it takes off the fur inside
// the box of its parent (or nearest ancestor with a box collider) and shows the gain.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"

namespace game {

class VacuumCleaner : public engine::Component {
  ENGINE_COMPONENT(VacuumCleaner, engine::Component)
 public:
  /// Shown when a pass took fur off.
  engine::Ref<engine::GameObject> effectObj;

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("effectObj", &VacuumCleaner::effectObj);
  }

 private:
  engine::BoxCollider* SuctionBox() const;
  bool inert_ = false;
};

}  // namespace game
