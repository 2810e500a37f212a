/*
 * Sends pointer clicks and scripted presses through the same active, enabled and interactable
 * check before emitting onClick.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Button)

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Emit();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace engine
