#pragma once
// A clickable button. Listeners connect with their owner and are dropped when it is destroyed:
//   button->onClick.Connect(this, [this] { ... });
// A click is a pointer going down and up on the button while it is interactable.
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
  ENGINE_COMPONENT(Button, Selectable)
 public:
  /// Emitted on every click.
  Signal<> onClick;

  /// Clicks the button as a pointer would (nothing happens when it is not interactable).
  void Press();

  void OnPointerClick(const PointerEventData&) override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
  }
};

}  // namespace engine
