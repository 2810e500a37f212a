/*
 * Turns pointer positions and direct calls into a clamped, optionally snapped value and places the
 * handle by its anchors. Presses and drags pass through ValueFromPointer to SetValue and then Set,
 * which stores the value and moves the handle before telling listeners.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Scrollbar)

void Scrollbar::Awake() {
  Selectable::Awake();
  UpdateHandle();
}

void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::Set(float v, bool notify) {
  v = math::Clamp01(v);
  if (numberOfSteps > 1) {
    float steps = static_cast<float>(numberOfSteps - 1);
    // Five steps make four gaps, so 0.3 becomes round(1.2) / 4 = 0.25.
    v = std::round(v * steps) / steps;
  }
  bool changed = v != value_;
  value_ = v;
  UpdateHandle();
  if (changed && notify) onValueChanged.Emit(v);
}

void Scrollbar::SetSize(float s) {
  size_ = math::Clamp01(s);
  UpdateHandle();
}

void Scrollbar::UpdateHandle() {
  RectTransform* h = handleRect.get();
  if (!h) return;
  int axis = vertical() ? 1 : 0;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  float v = reversed ? 1 - value_ : value_;
  // The handle travels over what its size leaves free: size 0.2 at value 0.5 gives anchors 0.4 to
  // 0.6.
  float lo = (1 - size_) * v;
  Vec2 min = h->anchorMin(), max = h->anchorMax();
  min[axis] = lo;
  max[axis] = lo + size_;
  min[1 - axis] = 0;
  max[1 - axis] = 1;
  h->SetAnchors(min, max);
}

void Scrollbar::ValueFromPointer(Vec2 screen) {
  RectTransform& track = RectTransform::Of(gameObject());
  track.GetWorldCorners();
  Vec3 local = transform().InverseTransformPoint({screen.x, screen.y, 0});
  Rect r = track.rect();
  int axis = vertical() ? 1 : 0;
  float length = (axis == 0 ? r.width : r.height) * (1 - size_);
  if (length <= 0) return;
  // Half a handle in from the track's start, so the handle centres on the pointer; Set clamps
  // positions beyond either end.
  float start = (axis == 0 ? r.x : r.y) + (axis == 0 ? r.width : r.height) * size_ * 0.5f;
  float v = ((axis == 0 ? local.x : local.y) - start) / length;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  SetValue(reversed ? 1 - v : v);
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) ValueFromPointer(e.position);
}

void Scrollbar::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) ValueFromPointer(e.position);
}

}  // namespace engine
