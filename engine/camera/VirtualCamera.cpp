/*
 * Moves a virtual camera toward an offset from its follow target, then turns it to its look-at
 * target. BindingRotation supplies the axes in which offset and damping are measured, and
 * Remaining the share of the gap a step leaves. Enabling takes a new stamp and sets snap_, which
 * UpdatePose clears once it has run.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/core/EnabledComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(VirtualCamera)

namespace {
// Shared by all worlds. Starting at 1 leaves stamp 0 for cameras that were never enabled.
std::uint64_t gNextStamp = 1;

/// Fraction of a gap still left after `dt` seconds with damping time `damping` (1% left at `damping`).
float Remaining(float damping, float dt) {
  // Zero time leaves the gap whole only when there is damping; without it the gap closes even at
  // dt 0.
  if (damping <= 0 || dt <= 0) return dt <= 0 && damping > 0 ? 1.0f : 0.0f;
  // The exponential makes the result independent of the step size: with damping 1, two steps of
  // 0.5 s leave 0.1 * 0.1, the same 1% as one step of 1 s.
  return std::exp(-4.6051702f * dt / damping);  // ln(100)
}
}  // namespace

VirtualCamera::~VirtualCamera() { EnabledComponents<VirtualCamera>::Remove(*this); }

void VirtualCamera::OnEnable() {
  stamp_ = gNextStamp++;
  snap_ = true;
  EnabledComponents<VirtualCamera>::Add(*this);
}

void VirtualCamera::OnDisable() { EnabledComponents<VirtualCamera>::Remove(*this); }

CameraPose VirtualCamera::pose() const {
  return {transform().position(), transform().rotation(), fieldOfView};
}

Quat VirtualCamera::BindingRotation(const Transform& target) const {
  switch (transposer.bindingMode) {
    case TransposerBinding::WorldSpace:
      return math::Identity();
    case TransposerBinding::LockToTarget:
      return target.rotation();
    case TransposerBinding::LockToTargetWithWorldUp: {
      Vec3 f = math::ProjectOnPlane(target.forward(), math::kUp);
      // A target facing straight up or down has no heading, so the offset falls back to world
      // axes.
      if (glm::dot(f, f) < 1e-8f) return math::Identity();
      return math::LookRotation(f, math::kUp);
    }
  }
  return math::Identity();
}

void VirtualCamera::UpdatePose(float dt) {
  Transform& self = transform();
  if (Transform* target = follow.get()) {
    Quat bind = BindingRotation(*target);
    Vec3 desired = target->position() + bind * transposer.followOffset;
    if (snap_) {
      self.SetPosition(desired);
    } else {
      // Damp per axis in the binding's frame, so "lag behind" and "lag sideways" can differ.
      Vec3 gap = math::Inverse(bind) * (desired - self.position());
      Vec3 left{gap.x * Remaining(transposer.damping.x, dt), gap.y * Remaining(transposer.damping.y, dt),
                gap.z * Remaining(transposer.damping.z, dt)};
      self.SetPosition(desired - bind * left);
    }
  }
  if (Transform* aim = lookAt.get()) {
    // Measured after the move above, so the camera aims from its new position.
    Vec3 dir = aim->position() - self.position();
    if (glm::dot(dir, dir) > 1e-10f) self.SetRotation(math::LookRotation(dir, math::kUp));
  }
  // Cleared even without a follow target; one assigned later is approached with damping unless
  // ForceSnap is called.
  snap_ = false;
}

}  // namespace engine
