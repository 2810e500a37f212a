/*
 * Calls every active brain from two world callbacks, after a fixed step and once per frame. Each
 * brain moves its virtual cameras, then blends, then applies its output, and its two timing
 * settings decide which callback does the first two.
 */
#include "engine/camera/CameraRigSystem.h"

#include <vector>

#include "engine/camera/CameraBrain.h"
#include "engine/core/EnabledComponents.h"

namespace engine {

namespace {
// Returns a copy, so brains enabled or disabled during the walk do not disturb it.
std::vector<CameraBrain*> BrainsOf(World& world) {
  std::vector<CameraBrain*> out;
  for (CameraBrain* b : EnabledComponents<CameraBrain>::In(world)) {
    if (b->isActiveAndEnabled()) out.push_back(b);
  }
  return out;
}
}  // namespace

void CameraRigSystem::OnFixedStep(float dt) {
  for (CameraBrain* b : BrainsOf(world_)) {
    if (b->updateMethod == CameraUpdateTiming::FixedUpdate) b->UpdateVirtualCameras(dt);
    if (b->blendUpdateMethod == CameraUpdateTiming::FixedUpdate) b->UpdateBlend(dt);
    b->ApplyOutput();
  }
}

void CameraRigSystem::OnCameraRig() {
  float dt = world_.time().deltaTime;
  for (CameraBrain* b : BrainsOf(world_)) {
    if (b->updateMethod == CameraUpdateTiming::LateUpdate) b->UpdateVirtualCameras(dt);
    if (b->blendUpdateMethod == CameraUpdateTiming::LateUpdate) b->UpdateBlend(dt);
    // A brain that has not picked a camera yet (no fixed step so far) picks one now without blending.
    if (!b->ActiveVirtualCamera() && !b->IsBlending()) {
      // Zero time is enough here: a newly enabled camera jumps to its target whatever the dt,
      // while a damped one that has already been placed holds its position.
      b->UpdateVirtualCameras(0);
      b->UpdateBlend(0);
    }
    b->ApplyOutput();
  }
}

}  // namespace engine
