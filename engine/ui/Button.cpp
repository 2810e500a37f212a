#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Button)

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  // A listener may destroy the button; the handle tells us whether to go on.
  Ref<Button> self(this);
  onClick.Invoke();
  if (self) clicks_.OnNext(Unit{});
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace engine
