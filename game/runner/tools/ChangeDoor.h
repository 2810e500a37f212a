#pragma once
// A run-scene gate that changes the blade's size; it works once.
#include "engine/core/World.h"
#include "engine/ui/TextMesh.h"

namespace game {

class ChangeDoor : public engine::Component {
  ENGINE_COMPONENT(ChangeDoor, engine::Component)
 public:
  /// The blade's length factor this gate gives.
  float scale = 1;
  /// The gate's label (authored text).
  engine::Ref<engine::TextMesh> labelScale;

  /// The character passed: the gate and everything beside it stop colliding.
  void OnCross();

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("scale", &ChangeDoor::scale);
    f.Add("labelScale", &ChangeDoor::labelScale);
  }
};

}  // namespace game
