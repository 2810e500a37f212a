/*
 * Picks one of the world's enabled virtual cameras and puts its pose, or a blend toward it, on the
 * real camera. UpdateVirtualCameras moves the candidates, UpdateBlend chooses and advances the
 * blend clock, and ApplyOutput writes the result, so within one update they belong in that order.
 * output_ keeps the last applied pose, from which the next blend can start.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/core/EnabledComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(CameraBrain)

CameraBrain::~CameraBrain() { EnabledComponents<CameraBrain>::Remove(*this); }
void CameraBrain::OnEnable() { EnabledComponents<CameraBrain>::Add(*this); }
void CameraBrain::OnDisable() { EnabledComponents<CameraBrain>::Remove(*this); }

float CameraBrain::BlendProgress() const {
  if (!blending_ || blendDuration_ <= 0) return 1.0f;
  return math::Clamp01(blendElapsed_ / blendDuration_);
}

VirtualCamera* CameraBrain::PickLive() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : EnabledComponents<VirtualCamera>::In(gameObject().world())) {
    if (!v->isActiveAndEnabled()) continue;
    // With priorities 10, 10 and 5 and stamps 3, 7 and 9, the second camera wins: the stamp counts
    // only between equal priorities.
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->activationStamp() > best->activationStamp())) {
      best = v;
    }
  }
  return best;
}

void CameraBrain::UpdateVirtualCameras(float dt) {
  // Copy: a camera's update never enables others, but keep the walk safe anyway.
  std::vector<VirtualCamera*> cams = EnabledComponents<VirtualCamera>::In(gameObject().world());
  for (VirtualCamera* v : cams) {
    if (v->isActiveAndEnabled()) v->UpdatePose(dt);
  }
}

void CameraBrain::UpdateBlend(float dt) {
  VirtualCamera* live = PickLive();
  if (live != active_.get()) {
    VirtualCamera* previous = active_.get();
    // The first camera is cut to, since there is no earlier one to blend from; hasOutput_ also
    // keeps a blend from starting at the default pose. Losing the last live camera ends the blend
    // too.
    if (live && (previous || blending_) && defaultBlendTime > 0 &&
        defaultBlendStyle != CameraBlendStyle::Cut && hasOutput_) {
      // Blend from where the camera is now: the old camera itself while it stays live, else its pose.
      from_ = blending_ ? nullptr : previous;
      // A change in the middle of a blend starts from this mixed pose, because neither camera is
      // where the picture is.
      fromPose_ = output_;
      blending_ = true;
      blendElapsed_ = 0;
      blendDuration_ = defaultBlendTime;
      blendStyle_ = defaultBlendStyle;
    } else {
      blending_ = false;
      from_ = nullptr;
    }
    active_ = live;
  }
  if (blending_) {
    // The update that starts a blend also advances it: at dt 0.02 a 2 s blend is first shown at
    // 0.01.
    blendElapsed_ += dt;
    if (blendElapsed_ >= blendDuration_) {
      blending_ = false;
      from_ = nullptr;
    }
  }
}

CameraPose CameraBrain::Compose() const {
  VirtualCamera* to = active_.get();
  if (!to) return output_;
  CameraPose target = to->pose();
  if (!blending_) return target;
  VirtualCamera* from = from_.get();
  // fromPose_ was stored when the blend began and takes over if the source camera is disabled on
  // the way.
  CameraPose source = from && from->isActiveAndEnabled() ? from->pose() : fromPose_;
  float t = BlendProgress();
  // Flattens both ends of the curve: 0.25 becomes about 0.156 while 0.5 stays.
  if (blendStyle_ == CameraBlendStyle::EaseInOut) t = t * t * (3.0f - 2.0f * t);
  return {math::Lerp(source.position, target.position, t), math::Slerp(source.rotation, target.rotation, t),
          math::Lerp(source.fieldOfView, target.fieldOfView, t)};
}

void CameraBrain::ApplyOutput() {
  if (!active_.get() && !blending_) return;  // nothing drives the camera: leave it where code put it
  output_ = Compose();
  hasOutput_ = true;
  transform().SetPositionAndRotation(output_.position, output_.rotation);
  if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = output_.fieldOfView;
}

}  // namespace engine
