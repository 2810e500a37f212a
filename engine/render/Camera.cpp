/*
 * Derives view and projection matrices from a camera's pose and lens fields, and converts points
 * between world, viewport and screen space. World points pass through both matrices to viewport
 * coordinates, then scale by the screen size. The way back inverts no matrix: it rebuilds the
 * point from the field of view and the distance carried in z, and rays build on it. Enabling or
 * disabling a camera updates the list that main() and allCameras() read.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/EnabledComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Camera)

Camera::~Camera() { EnabledComponents<Camera>::Remove(*this); }
void Camera::OnEnable() { EnabledComponents<Camera>::Add(*this); }
void Camera::OnDisable() { EnabledComponents<Camera>::Remove(*this); }

Camera* Camera::main() {
  for (Camera* c : EnabledComponents<Camera>::OfCurrent()) {
    if (c->gameObject().CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  // Sorts a copy, so the registry keeps the enable order that breaks ties between equal depths.
  std::vector<Camera*> out = EnabledComponents<Camera>::OfCurrent();
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

float Camera::aspect() const {
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Mat4 Camera::worldToCameraMatrix() const {
  // Rigid pose only: scale on the camera's object does not scale the view.
  const Transform& t = transform();
  return glm::inverse(math::TRS(t.position(), t.rotation(), Vec3(1)));
}

Mat4 Camera::projectionMatrix() const {
  // Camera space is left-handed with +Z forward, which is also how GL's clip space faces, so a
  // left-handed projection with a -1..1 depth range needs no flip.
  float nearZ = std::max(nearClipPlane, 1e-4f);
  // Keeps the depth range from being empty or reversed: near 0.3 with far 0.1 gives far 0.301.
  float farZ = std::max(farClipPlane, nearZ + 1e-3f);
  return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, aspect(), nearZ, farZ);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  Vec4 view = worldToCameraMatrix() * Vec4(world, 1.0f);
  Vec4 clip = projectionMatrix() * view;
  // Points behind the camera flip through w; keep the sign so callers can test z < 0.
  float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  // Maps -1..1 to 0..1, but z stays the camera-space distance, which ViewportToWorldPoint needs to
  // undo this.
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
  float tanHalf = std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
  // Half the view's height at distance z is tanHalf * z: at 60 degrees, viewport y 1 and z 10 give
  // about 5.77.
  float y = (viewport.y * 2.0f - 1.0f) * tanHalf * viewport.z;
  float x = (viewport.x * 2.0f - 1.0f) * tanHalf * aspect() * viewport.z;
  // Leaves out the object's scale, matching the rigid pose in worldToCameraMatrix.
  return transform().position() + transform().rotation() * Vec3(x, y, viewport.z);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& screen) const {
  return {screen.x / static_cast<float>(Screen::width()), screen.y / static_cast<float>(Screen::height()),
          screen.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& viewport) const {
  return {viewport.x * static_cast<float>(Screen::width()), viewport.y * static_cast<float>(Screen::height()),
          viewport.z};
}

Ray Camera::ViewportPointToRay(const Vec3& viewport) const {
  Vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  // Any second depth on the same line of sight gives the direction; the caller's viewport.z is
  // ignored.
  Vec3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
  return {nearPoint, math::Normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
