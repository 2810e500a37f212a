#pragma once
#include "engine/core/World.h"

namespace engine {

/// Runs each camera brain at its timings: after every fixed step for the fixed-step parts, in the
/// camera-rig slot (after the late updates) for the late-frame parts; the camera takes the result
/// in the camera-rig slot either way.
class CameraRigSystem : public WorldSystem {
 public:
  explicit CameraRigSystem(World& world) : world_(world) {}
  void OnFixedStep(float dt) override;
  void OnCameraRig() override;

 private:
  World& world_;
};

}  // namespace engine
