#pragma once
#include <array>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"

namespace engine {

/// When the brain moves the virtual cameras, or advances its blends: after each fixed (physics)
/// step with the step's time, or once per frame after the late updates with the frame's time.
enum class CameraUpdateTiming { FixedUpdate, LateUpdate };

template <>
struct EnumNames<CameraUpdateTiming> {
  static constexpr std::array names = {"FixedUpdate", "LateUpdate"};
};

enum class CameraBlendStyle { Cut, EaseInOut, Linear };

template <>
struct EnumNames<CameraBlendStyle> {
  static constexpr std::array names = {"Cut", "EaseInOut", "Linear"};
};

/// Sits on the object of the real camera and drives it from the live virtual camera (see
/// VirtualCamera for which one is live). A change of live camera blends from the old pose to the
/// new one over the default blend time; a blend time of 0 cuts. The two timings can be switched
/// at any moment; the next update uses the new ones.
class CameraBrain : public Component {
  ENGINE_COMPONENT(CameraBrain, Component)
 public:
  ~CameraBrain() override;

  CameraBlendStyle defaultBlendStyle = CameraBlendStyle::EaseInOut;
  float defaultBlendTime = 2.0f;
  CameraUpdateTiming updateMethod = CameraUpdateTiming::FixedUpdate;
  CameraUpdateTiming blendUpdateMethod = CameraUpdateTiming::FixedUpdate;

  void SetDefaultBlendTime(float seconds) { defaultBlendTime = seconds < 0 ? 0 : seconds; }

  /// The live virtual camera (the blend's destination while blending), or null.
  VirtualCamera* ActiveVirtualCamera() const { return active_.get(); }
  bool IsBlending() const { return blending_; }
  /// 0..1 through the current blend (1 when not blending).
  float BlendProgress() const;
  /// The pose last put on the camera.
  const CameraPose& output() const { return output_; }

  // Called by the camera rig system at the brain's timings; `dt` in seconds.
  /// Moves every enabled virtual camera of this world.
  void UpdateVirtualCameras(float dt);
  /// Picks the live camera (starting a blend on a change) and advances the blend.
  void UpdateBlend(float dt);
  /// Puts the current pose on this object's transform and camera.
  void ApplyOutput();

  void OnEnable() override;
  void OnDisable() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("defaultBlendStyle", &CameraBrain::defaultBlendStyle);
    f.Add("defaultBlendTime", &CameraBrain::defaultBlendTime);
    f.Add("updateMethod", &CameraBrain::updateMethod);
    f.Add("blendUpdateMethod", &CameraBrain::blendUpdateMethod);
  }

 private:
  VirtualCamera* PickLive() const;
  CameraPose Compose() const;

  Ref<VirtualCamera> active_;
  Ref<VirtualCamera> from_;  // blend source while it stays enabled
  CameraPose fromPose_;      // its last pose, used once it is gone
  bool blending_ = false;
  float blendElapsed_ = 0;
  float blendDuration_ = 0;
  CameraBlendStyle blendStyle_ = CameraBlendStyle::EaseInOut;
  CameraPose output_;
  bool hasOutput_ = false;
};

}  // namespace engine
