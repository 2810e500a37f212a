#pragma once
// Conversions between screen points, world points and rectangles of the UI.
#include "engine/core/Math.h"

namespace engine {

class Camera;
class EventCamera;
class RectTransform;

namespace RectTransformUtility {

/// The screen point of a world point: through `camera` for objects of the 3D world, or the canvas
/// plane's own point when `camera` is null (screen canvases live in screen pixels).
Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world);
/// The point of `rect`'s local space under a screen point (on its plane). False when the rectangle's
/// plane cannot be reached (seen edge-on).
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const EventCamera* camera,
                                        Vec2& localPoint);
/// The world point of the rectangle's plane under a screen point.
bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen, const EventCamera* camera,
                                        Vec3& worldPoint);
/// Whether a screen point lies inside the rectangle.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const EventCamera* camera = nullptr);

}  // namespace RectTransformUtility
}  // namespace engine
