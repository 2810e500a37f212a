/*
 * Tracks the pressed state and tints the target graphic, with disabled taking precedence over
 * pressed; the refresh in LateUpdate picks up switch and canvas group changes that set no tint
 * themselves.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Selectable)

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::InteractableAt(gameObject()); }

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
  RefreshTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  RefreshTint();
}

// Clears the press even if the widget was disabled meanwhile, so it cannot stay stuck.
void Selectable::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  RefreshTint();
}

void Selectable::LateUpdate() { RefreshTint(); }

void Selectable::RefreshTint() {
  Graphic* g = targetGraphic.get();
  if (!g) return;
  g->SetTint(!IsInteractable() ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor);
}

}  // namespace engine
