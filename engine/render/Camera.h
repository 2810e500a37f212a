#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/core/Math.h"

namespace engine {

/// What a camera does to the screen before it draws (numbers as scene data stores them).
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

template <>
struct EnumNames<CameraClearFlags> {
  static constexpr std::array names = {"", "Skybox", "SolidColor", "Depth", "Nothing"};
};

struct Ray {
  Vec3 origin{0};
  Vec3 direction{0, 0, 1};  // unit length
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

/// A perspective camera looking along its object's +Z with +Y up. Screen points are pixels with the
/// origin at the lower left (z: distance in front of the camera along its forward axis, in world units);
/// viewport points are the same in 0..1.
class Camera : public Component {
  ENGINE_COMPONENT(Camera, Component)
 public:
  ~Camera() override;

  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
  /// Vertical field of view in degrees.
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  /// Cameras draw in increasing depth order.
  float depth = 0;
  /// Layers this camera draws (bit per layer).
  int cullingMask = -1;

  /// The first enabled camera tagged "MainCamera" in the current world, or null.
  static Camera* main();
  /// Enabled cameras of the current world in drawing order (depth, then enable order).
  static std::vector<Camera*> allCameras();

  /// Width / height of the screen it draws to.
  float aspect() const;
  /// World to camera space (left-handed, +Z forward).
  Mat4 worldToCameraMatrix() const;
  /// Camera space to the GPU's clip space.
  Mat4 projectionMatrix() const;

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  /// Inverse of WorldToScreenPoint: z is the distance in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  /// A ray from the near plane through a screen point.
  Ray ScreenPointToRay(const Vec3& screen) const;
  Ray ViewportPointToRay(const Vec3& viewport) const;

  void OnEnable() override;
  void OnDisable() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("clearFlags", &Camera::clearFlags);
    f.Add("backgroundColor", &Camera::backgroundColor);
    f.Add("fieldOfView", &Camera::fieldOfView);
    f.Add("nearClipPlane", &Camera::nearClipPlane);
    f.Add("farClipPlane", &Camera::farClipPlane);
    f.Add("depth", &Camera::depth);
    f.Add("cullingMask", &Camera::cullingMask);
  }
};

}  // namespace engine
