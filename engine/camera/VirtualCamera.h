#pragma once
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/core/Math.h"

namespace engine {

/// How a transposer's follow offset is read.
enum class TransposerBinding {
  LockToTargetWithWorldUp,  // offset turns with the target's heading (its yaw), stays upright
  LockToTarget,             // offset turns with the target's full rotation
  WorldSpace,               // offset in world axes
};

template <>
struct EnumNames<TransposerBinding> {
  static constexpr std::array names = {"LockToTargetWithWorldUp", "LockToTarget", "WorldSpace"};
};

/// The follow-offset body of a virtual camera: keeps the camera at the follow target plus an offset,
/// catching up per axis (in the binding's axes) with the given damping times.
struct Transposer {
  Vec3 followOffset{0, 3, -6};
  /// Seconds to cover most (99%) of a gap along each axis; 0 follows rigidly.
  Vec3 damping{1, 1, 1};
  TransposerBinding bindingMode = TransposerBinding::LockToTargetWithWorldUp;

  template <class F>
  static void Reflect(F& f) {
    f.Add("followOffset", &Transposer::followOffset);
    f.Add("damping", &Transposer::damping);
    f.Add("bindingMode", &Transposer::bindingMode);
  }
};

/// A camera pose the brain can put on the real camera or blend between.
struct CameraPose {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
  float fieldOfView = 60.0f;
};

/// One shot of the follow rig. Moves its own object: the transposer places it behind the follow
/// target, and it turns to face the look-at target (when it has one; otherwise it keeps the rotation
/// it was given). The brain drives the real camera from the live virtual camera with the highest
/// priority (the one enabled last wins a tie).
class VirtualCamera : public Component {
  ENGINE_COMPONENT(VirtualCamera, Component)
 public:
  ~VirtualCamera() override;

  Ref<Transform> follow;
  Ref<Transform> lookAt;
  int priority = 10;
  float fieldOfView = 60.0f;
  Transposer transposer;

  /// The follow-offset body, for code that adjusts the follow offset.
  Transposer* GetTransposer() { return &transposer; }
  /// Where this camera is now.
  CameraPose pose() const;
  /// Moves by `dt` seconds of damping toward where the targets want it; the first update after
  /// enabling (or after ForceSnap) jumps straight there.
  void UpdatePose(float dt);
  /// The next update jumps instead of damping (after a target is teleported).
  void ForceSnap() { snap_ = true; }
  /// Order in which cameras were enabled (ties of priority go to the larger).
  std::uint64_t activationStamp() const { return stamp_; }

  void OnEnable() override;
  void OnDisable() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("follow", &VirtualCamera::follow);
    f.Add("lookAt", &VirtualCamera::lookAt);
    f.Add("priority", &VirtualCamera::priority);
    f.Add("fieldOfView", &VirtualCamera::fieldOfView);
    f.Add("transposer", &VirtualCamera::transposer);
  }

 private:
  Quat BindingRotation(const Transform& target) const;
  bool snap_ = true;
  std::uint64_t stamp_ = 0;
};

}  // namespace engine
