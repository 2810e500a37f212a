#pragma once
// Pointers against the UI: hit testing in draw order (topmost first), presses, clicks (down and up
// on the same handler), drags, and "is the pointer over UI".
//
// An element is hit when it is active, its Graphic is enabled with raycastTarget on, the point lies
// in its rectangle and inside every RectMask2D above it, no canvas group above it stops raycasts,
// and every raycast filter on it and above it (up to its canvas) accepts the point. Canvases are
// tested in reverse draw order: higher sortingOrder first, then later in the hierarchy first.
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class Component;
class Graphic;
class World;
struct Finger;

struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  Ref<Canvas> canvas;
};

class EventSystem {
 public:
  /// Pixels a pointer must move from its press before a drag begins.
  static constexpr float kDragThreshold = 10.0f;

  explicit EventSystem(World& world) : world_(world) {}

  /// The event system of the current world, or null.
  static EventSystem* current();

  /// Every element under a screen point, topmost first.
  std::vector<RaycastResult> RaycastAll(Vec2 screenPoint) const;
  /// Whether any element is hit at the point.
  bool IsPointerOverUI(Vec2 screenPoint) const;
  /// Whether the last pointer seen (a finger that is down, else the last one that was) is over UI.
  bool IsPointerOverGameObject() const;
  /// Same for one pointer id.
  bool IsPointerOverGameObject(int pointerId) const;

  // Pointer events, fed by the UI system from finger input (tests may call them directly).
  void PointerDown(int pointerId, Vec2 screen);
  void PointerMove(int pointerId, Vec2 screen);
  void PointerUp(int pointerId, Vec2 screen);

  /// The root canvases in draw order (bottom first).
  std::vector<Canvas*> CanvasesInDrawOrder() const;

 private:
  struct Pointer {
    PointerEventData data;
    Ref<Component> press;
    Ref<Component> drag;
    bool dragging = false;
    bool down = false;
  };
  bool Hits(const Graphic& g, Vec2 screen) const;
  Pointer& PointerFor(int id);

  World& world_;
  std::map<int, Pointer> pointers_;
  int lastPointer_ = -1;
  Vec2 lastPosition_{-1e9f, -1e9f};
};

}  // namespace engine
