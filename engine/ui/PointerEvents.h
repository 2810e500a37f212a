#pragma once
// What the event system tells UI components about a pointer (a finger or the mouse).
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;
class EventCamera;
class GameObject;

struct PointerEventData {
  int pointerId = 0;
  Vec2 position{0};       ///< screen pixels, origin lower left
  Vec2 pressPosition{0};  ///< where it went down
  Vec2 delta{0};          ///< movement since the last event
  Ref<GameObject> pointerPress;  ///< the object that took the press, if any
  const EventCamera* pressEventCamera = nullptr;
};

/// Implemented by components that react to pointers. The event system sends each call to the first
/// handler found from the hit object upwards that wants that kind of call.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  /// Takes presses and clicks.
  virtual bool HandlesPress() const { return false; }
  /// Takes drags.
  virtual bool HandlesDrag() const { return false; }
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  /// Down and up on the same handler.
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

/// A component that decides, point by point, whether a pointer over its element hits it. Checked on
/// the hit element and on every object above it in its canvas.
class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  /// True when the pointer at `screenPoint` should hit; `eventCamera` is null on an overlay canvas.
  virtual bool IsRaycastLocationValid(Vec2 screenPoint, const EventCamera* eventCamera) const = 0;
};

}  // namespace engine
