#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine::RectTransformUtility {

Vec2 WorldToScreenPoint(const Camera* camera, const Vec3& world) {
  if (!camera) return {world.x, world.y};
  Vec3 s = camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen, const EventCamera* /*camera*/,
                                        Vec3& worldPoint) {
  // Screen canvases face the viewer straight on, one pixel per unit: the ray through a screen point
  // runs along z. Intersect it with the rectangle's plane.
  auto c = rect.GetWorldCorners();
  Vec3 n = glm::cross(c[1] - c[0], c[3] - c[0]);
  if (std::fabs(n.z) < 1e-6f) return false;
  Vec3 origin(screen.x, screen.y, 0);
  float t = glm::dot(c[0] - origin, n) / n.z;
  worldPoint = origin + Vec3(0, 0, t);
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const EventCamera* camera,
                                        Vec2& localPoint) {
  Vec3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) return false;
  Vec3 local = rect.transform().InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const EventCamera* camera) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.rect().Contains(local);
}

}  // namespace engine::RectTransformUtility
