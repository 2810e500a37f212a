/*
 * Turns pointer positions into hit tests and handler calls. RaycastAll goes through the root
 * canvases from the top down and lists what Hits accepts; PointerDown takes the first hit, looks
 * upwards for a press and a drag handler and stores both in the pointer's map entry. PointerMove
 * and PointerUp work from that entry, so a gesture stays with the handlers found at the press.
 * Handlers may change the pointers again, so the state they need is copied before they are called.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// Graphics of a canvas in draw order (depth first, children in sibling order).
void CollectGraphics(Transform& t, std::vector<Graphic*>& out) {
  if (!t.gameObject().activeInHierarchy()) return;
  for (Graphic* g : t.gameObject().GetComponents<Graphic>()) {
    if (g->enabled()) out.push_back(g);
  }
  for (Transform* c : t.children()) CollectGraphics(*c, out);
}

// The first component from `go` upwards that wants the given kind of event.
template <class Wants>
Component* FindHandler(GameObject* go, Wants wants) {
  for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) {
    for (auto& c : t->gameObject().components()) {
      if (c->isDestroying() || !c->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && wants(*h)) return c.get();
    }
  }
  return nullptr;
}

// Gives null for an empty reference or a component being destroyed, so a stored handler is checked
// again right before each call.
PointerHandler* AsHandler(const Ref<Component>& c) {
  Component* p = c.get();
  return p && !p->isDestroying() ? dynamic_cast<PointerHandler*>(p) : nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
  UISystem* ui = UISystem::Current();
  return ui ? &ui->eventSystem() : nullptr;
}

std::vector<Canvas*> EventSystem::CanvasesInDrawOrder() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : world_.FindObjectsOfType<Canvas>()) {
    if (c->isRootCanvas()) roots.push_back(c);
  }
  // The sort is stable, so canvases with equal sortingOrder keep the order in which the world
  // returned them.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

bool EventSystem::Hits(const Graphic& g, Vec2 screen) const {
  if (!g.raycastTarget || !g.isActiveAndEnabled()) return false;
  if (!g.Raycast(screen)) return false;
  if (!CanvasGroup::BlocksRaycastsAt(g.gameObject())) return false;
  Canvas* canvas = g.canvas();
  const EventCamera* camera = canvas ? canvas->eventCamera() : nullptr;
  for (Transform* t = &g.transform(); t; t = t->parent()) {
    GameObject& go = t->gameObject();
    for (auto& c : go.components()) {
      if (c->isDestroying() || !c->isActiveAndEnabled()) continue;
      if (auto* f = dynamic_cast<ICanvasRaycastFilter*>(c.get())) {
        if (!f->IsRaycastLocationValid(screen, camera)) return false;
      }
      if (dynamic_cast<RectMask2D*>(c.get()) && !RectTransform::Of(go).worldRect().Contains(screen)) return false;
    }
    // The test comes after the components were checked, so masks and filters on the canvas object
    // itself still count, while those above it do not. Without a canvas the walk runs to the root.
    if (canvas && &go == &canvas->gameObject()) break;
  }
  return true;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screen) const {
  std::vector<RaycastResult> hits;
  auto canvases = CanvasesInDrawOrder();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    // Graphic::Raycast reads the layout as it stands, so the canvas must be laid out before its
    // graphics are tested.
    canvas->Relayout();
    std::vector<Graphic*> graphics;
    CollectGraphics(canvas->transform(), graphics);
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      if (Hits(**g, screen)) hits.push_back({&(*g)->gameObject(), *g, canvas});
    }
  }
  return hits;
}

bool EventSystem::IsPointerOverUI(Vec2 screen) const { return !RaycastAll(screen).empty(); }

bool EventSystem::IsPointerOverGameObject() const {
  for (auto& [id, p] : pointers_) {
    if (p.down) return IsPointerOverUI(p.data.position);
  }
  return lastPointer_ >= 0 && IsPointerOverUI(lastPosition_);
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && IsPointerOverUI(it->second.data.position);
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
  lastPointer_ = id;
  Pointer& p = pointers_[id];
  p.data.pointerId = id;
  return p;
}

void EventSystem::PointerDown(int id, Vec2 screen) {
  Pointer& p = PointerFor(id);
  // Drops handlers and drag state left from an earlier press with this id. The reset also clears
  // pointerId, hence the second assignment.
  p = Pointer{};
  p.data.pointerId = id;
  p.data.position = p.data.pressPosition = lastPosition_ = screen;
  p.down = true;
  auto hits = RaycastAll(screen);
  GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject.get();
  if (!hits.empty() && hits.front().canvas) p.data.pressEventCamera = hits.front().canvas->eventCamera();
  p.press = FindHandler(hit, [](const PointerHandler& h) { return h.HandlesPress(); });
  p.drag = FindHandler(hit, [](const PointerHandler& h) { return h.HandlesDrag(); });
  if (p.press) p.data.pointerPress = &p.press->gameObject();
  Pointer copy = p;  // handlers may press other pointers
  if (auto* h = AsHandler(copy.press)) h->OnPointerDown(copy.data);
  // One component may be both press and drag handler; it gets OnPointerDown once.
  if (copy.drag && copy.drag.get() != copy.press.get()) {
    if (auto* h = AsHandler(copy.drag)) h->OnPointerDown(copy.data);
  }
}

void EventSystem::PointerMove(int id, Vec2 screen) {
  auto it = pointers_.find(id);
  if (it == pointers_.end() || !it->second.down) {
    lastPointer_ = id;
    lastPosition_ = screen;
    return;
  }
  Pointer& p = it->second;
  // The delta needs the old position, so it is taken before the position is overwritten.
  p.data.delta = screen - p.data.position;
  p.data.position = lastPosition_ = screen;
  lastPointer_ = id;
  if (!p.drag) return;
  // Copied before the press can be cancelled below, so the OnPointerUp of a cancelled press still
  // carries its pointerPress.
  PointerEventData data = p.data;
  Ref<Component> drag = p.drag;
  if (!p.dragging) {
    // Measured from the press point, not from the last move. After a press at (100, 100), a move
    // to (106, 100) is 6 pixels and does nothing; a further move to (106, 108) is 10 pixels away
    // and starts the drag.
    if (glm::length(screen - p.data.pressPosition) < kDragThreshold) return;
    p.dragging = true;
    // A drag taken by another handler (a list under a button) cancels the press: no click.
    if (p.press && p.press.get() != drag.get()) {
      Ref<Component> press = p.press;
      p.press = nullptr;
      p.data.pointerPress = nullptr;
      if (auto* h = AsHandler(press)) h->OnPointerUp(data);
    }
    if (auto* h = AsHandler(drag)) h->OnBeginDrag(data);
  }
  if (data.delta != Vec2(0)) {
    if (auto* h = AsHandler(drag)) h->OnDrag(data);
  }
}

void EventSystem::PointerUp(int id, Vec2 screen) {
  auto it = pointers_.find(id);
  if (it == pointers_.end() || !it->second.down) return;
  // Delivers the last bit of motion first. It can itself start a drag and cancel the press, so the
  // copy below must be taken after it.
  if (screen != it->second.data.position) PointerMove(id, screen);
  Pointer p = it->second;
  // The entry is released before any handler runs, so a handler that asks about this pointer finds
  // it up.
  it->second.down = false;
  it->second.press = nullptr;
  it->second.drag = nullptr;
  lastPointer_ = id;
  lastPosition_ = screen;
  auto hits = RaycastAll(screen);
  GameObject* hit = hits.empty() ? nullptr : hits.front().gameObject.get();
  Component* upPress = FindHandler(hit, [](const PointerHandler& h) { return h.HandlesPress(); });
  if (auto* h = AsHandler(p.press)) {
    h->OnPointerUp(p.data);
    // A click needs the release to find the same component as the press. Letting go elsewhere
    // gives OnPointerUp alone, and so does a handler that begins to be destroyed inside
    // OnPointerUp.
    if (upPress == p.press.get() && !p.press->isDestroying()) h->OnPointerClick(p.data);
  }
  if (p.dragging) {
    if (auto* h = AsHandler(p.drag)) h->OnEndDrag(p.data);
  }
}

}  // namespace engine
