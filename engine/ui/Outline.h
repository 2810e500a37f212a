#pragma once
// Draws the text (or image) of its object four more times behind it, offset by ±effectDistance in
// x and y, in effectColor: an outline of that thickness.
#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/core/Math.h"

namespace engine {

struct UiMesh;

class Outline final : public Component {
  ENGINE_COMPONENT(Outline, Component)
 public:
  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{1, -1};
  /// Multiply the outline's alpha by the element's own alpha.
  bool useGraphicAlpha = true;

  /// Puts the outline copies of `mesh` before its quads (so they draw underneath).
  void Apply(UiMesh& mesh) const;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("effectColor", &Outline::effectColor);
    f.Add("effectDistance", &Outline::effectDistance);
    f.Add("useGraphicAlpha", &Outline::useGraphicAlpha);
  }
};

}  // namespace engine
