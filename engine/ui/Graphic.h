#pragma once
// Base of every drawn UI element: colour, raycast target and an optional material. The canvas draws
// graphics in hierarchy order and asks each for its geometry in local space.
#include <memory>

#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/render/Material.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
  ENGINE_COMPONENT(Graphic, Component)
 public:
  Color color{1, 1, 1, 1};
  /// Whether pointers hit this element (and stop at it).
  bool raycastTarget = true;

  RectTransform& rectTransform() const;
  /// The canvas this element draws on (the nearest one above), or null outside a canvas.
  Canvas* canvas() const;
  /// The material it draws with, or null for the plain UI shader.
  const std::shared_ptr<Material>& material() const { return material_.shared(); }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = AssetRef<Material>(std::move(m)); }
  /// Colour alpha times the alpha of the canvas groups above.
  float EffectiveAlpha() const;
  void SetAlpha(float a) { color.a = a; }

  /// A colour multiplied in at drawing, owned by the widget that drives this graphic (a button's
  /// pressed tint, a toggle's checkmark visibility). Not saved.
  Color tint() const { return tint_; }
  void SetTint(Color c) { tint_ = c; }

  /// Fills `mesh` with this element's geometry (local space, colours not yet faded by groups).
  virtual void PopulateMesh(UiMesh& mesh) const = 0;
  /// Whether a screen point lies in this element's rectangle (filters aside). Reads the layout as it
  /// is: the event system lays the canvas out before it asks.
  virtual bool Raycast(Vec2 screenPoint) const;

  void Awake() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("color", &Graphic::color);
    f.Add("raycastTarget", &Graphic::raycastTarget);
    f.Add("material", &Graphic::material_);
  }

 protected:
  AssetRef<Material> material_;
  Color tint_{1, 1, 1, 1};
};

}  // namespace engine
