#pragma once
// Clips everything drawn below its object to its rectangle (axis-aligned on screen).
#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"

namespace engine {

class RectMask2D final : public Component {
  ENGINE_COMPONENT(RectMask2D, Component)
 public:
  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
  }
};

}  // namespace engine
