#pragma once
// Base of the interactive widgets: the interactable switch (combined with the canvas groups above),
// and a colour tint on the target graphic for the normal, pressed and disabled looks.
#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  template <class F>
  static void Reflect(F& f) {
    f.Add("normalColor", &ColorBlock::normalColor);
    f.Add("pressedColor", &ColorBlock::pressedColor);
    f.Add("disabledColor", &ColorBlock::disabledColor);
  }
};

class Selectable : public Component, public PointerHandler {
  ENGINE_COMPONENT(Selectable, Component)
 public:
  /// The graphic that shows the tint; the object's own Graphic when not set.
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  /// Interactable itself and not inside a non-interactable canvas group.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;

  void Awake() override;
  void LateUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("interactable", &Selectable::interactable_);
    f.Add("targetGraphic", &Selectable::targetGraphic);
    f.Add("colors", &Selectable::colors);
  }

 protected:
  void RefreshTint();

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace engine
