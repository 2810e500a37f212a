#pragma once
// A clickable button. Callers subscribe to its click stream and dispose of the subscription when
// done:   auto sub = button->OnClickAsObservable().Subscribe([](Unit) { ... }).AddTo(*this);
// A click is a pointer going down and up on the button while it is interactable.
#include "engine/ui/Reactive.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable {
  ENGINE_COMPONENT(Button, Selectable)
 public:
  /// Listeners called on every click.
  UIEvent<> onClick;
  /// The click stream.
  Subject<Unit>& OnClickAsObservable() { return clicks_; }

  /// Clicks the button as a pointer would (nothing happens when it is not interactable).
  void Press();

  void OnPointerClick(const PointerEventData&) override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
  }

 private:
  Subject<Unit> clicks_;
};

}  // namespace engine
