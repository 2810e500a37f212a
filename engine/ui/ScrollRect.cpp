/*
 * Scrolls content by comparing the world bounds of the content and the view, and moving the
 * content's anchored position by the difference. Drags and position setters both go through
 * MoveContentWorld and then UpdateScrollbars, which refreshes the bars and emits onValueChanged if
 * the position changed. Moving a bar comes back in through the connections made by BindScrollbars.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(ScrollRect)

RectTransform& ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return *v;
  return RectTransform::Of(gameObject());
}

ScrollRect::~ScrollRect() {
  // The connected callbacks capture this, so they are cut before the object goes away.
  hBar_.Disconnect();
  vBar_.Disconnect();
}

void ScrollRect::Awake() { BindScrollbars(); }

void ScrollRect::BindScrollbars() {
  // The bars may be assigned after creation; listen to whichever are set now.
  if (boundH_ != horizontalScrollbar) {
    hBar_.Disconnect();
    boundH_ = horizontalScrollbar;
    if (Scrollbar* h = horizontalScrollbar.get()) {
      hBar_ = h->onValueChanged.Connect(this, [this](float v) { SetHorizontalNormalizedPosition(v); });
    }
  }
  if (boundV_ != verticalScrollbar) {
    vBar_.Disconnect();
    boundV_ = verticalScrollbar;
    if (Scrollbar* v = verticalScrollbar.get()) {
      vBar_ = v->onValueChanged.Connect(this, [this](float x) { SetVerticalNormalizedPosition(x); });
    }
  }
}

Vec2 ScrollRect::normalizedPosition() const {
  RectTransform* c = content.get();
  if (!c) return {0, 0};
  Rect view = View().worldRect();
  Rect r = c->worldRect();
  Vec2 out;
  for (int i = 0; i < 2; ++i) {
    float room = (i == 0 ? r.width - view.width : r.height - view.height);
    // With the view at 0 and 100 wide, and content at -50 and 300 wide, the room is 200 and the
    // offset 50, giving 0.25. An axis with no room to scroll reports 0.
    float off = (i == 0 ? view.x - r.x : view.y - r.y);
    out[i] = room > 1e-4f ? off / room : 0.0f;
  }
  return out;
}

void ScrollRect::MoveContentWorld(Vec2 worldDelta) {
  RectTransform* c = content.get();
  if (!c || worldDelta == Vec2(0)) return;
  Transform* parent = c->transform().parent();
  // The anchored position is in the parent's units, so a world delta must be converted to the
  // parent's space before it is added.
  Vec3 localDelta = parent ? parent->InverseTransformVector({worldDelta.x, worldDelta.y, 0})
                           : Vec3(worldDelta.x, worldDelta.y, 0);
  c->SetAnchoredPosition(c->anchoredPosition() + Vec2(localDelta));
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  Rect view = View().worldRect();
  Rect r = c->worldRect();
  Vec2 delta(0);
  for (int i = 0; i < 2; ++i) {
    float room = (i == 0 ? r.width - view.width : r.height - view.height);
    // Content that fits on this axis stays where it is.
    if (room <= 0) continue;
    float want = (i == 0 ? view.x : view.y) - math::Clamp01(p[i]) * room;
    delta[i] = want - (i == 0 ? r.x : r.y);
  }
  MoveContentWorld(delta);
  UpdateScrollbars();
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
  SetNormalizedPosition({v, normalizedPosition().y});
}
void ScrollRect::SetVerticalNormalizedPosition(float v) {
  SetNormalizedPosition({normalizedPosition().x, v});
}

void ScrollRect::Clamp() {
  RectTransform* c = content.get();
  if (!c || movementType != MovementType::Clamped) return;
  Rect view = View().worldRect();
  Rect r = c->worldRect();
  Vec2 delta(0);
  for (int i = 0; i < 2; ++i) {
    float vMin = i == 0 ? view.x : view.y, vSize = i == 0 ? view.width : view.height;
    float cMin = i == 0 ? r.x : r.y, cSize = i == 0 ? r.width : r.height;
    if (cSize <= vSize) {
      // Content smaller than the view: keep it at the top (vertical) or left (horizontal).
      delta[i] = i == 0 ? vMin - cMin : (vMin + vSize) - (cMin + cSize);
    } else if (cMin > vMin) {
      // Content here is larger than the view, so at most one of its edges can be inside. Content
      // starting at 20 in a view starting at 0 moves by -20.
      delta[i] = vMin - cMin;
    } else if (cMin + cSize < vMin + vSize) {
      delta[i] = (vMin + vSize) - (cMin + cSize);
    }
  }
  MoveContentWorld(delta);
}

void ScrollRect::OnDrag(const PointerEventData& e) {
  Vec2 d = e.delta;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  MoveContentWorld(d);
  Clamp();
  UpdateScrollbars();
}

void ScrollRect::UpdateScrollbars() {
  BindScrollbars();
  RectTransform* c = content.get();
  if (!c) return;
  Vec2 p = normalizedPosition();
  Rect view = View().worldRect();
  Rect r = c->worldRect();
  if (Scrollbar* h = horizontalScrollbar.get()) {
    // A view 100 wide over content 400 wide gives a handle size of 0.25; content that fits, or has
    // no width, gives 1.
    h->SetSize(r.width > 0 ? math::Clamp01(view.width / r.width) : 1);
    // A notifying setter would call back through hBar_ into SetNormalizedPosition, which ends up
    // here again.
    h->SetValueWithoutNotify(p.x);
  }
  if (Scrollbar* v = verticalScrollbar.get()) {
    v->SetSize(r.height > 0 ? math::Clamp01(view.height / r.height) : 1);
    v->SetValueWithoutNotify(p.y);
  }
  if (p != lastPosition_) {
    // Stored before emitting, so a listener that moves the content re-enters with the current
    // value and the nested call reports only a further change.
    lastPosition_ = p;
    onValueChanged.Emit(p);
  }
}

// Picks up content moved or resized by other code, and bars assigned since the last update.
void ScrollRect::LateUpdate() { UpdateScrollbars(); }

}  // namespace engine
