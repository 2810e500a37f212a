/*
 * Loops a start hint on a finger image, pulsing it or sliding it by guideType, from Start until
 * OnDestroy, whether or not SetFingerVisiable has hidden it.
 */
#include "game/level/Guide.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Guide)

void Guide::Start() {
  if (!fingerImage) return;
  engine::Transform& finger = fingerImage->transform();
  if (guideType == GuideType::Hold) {
    seq = engine::tween::NewSequence(this)
              .Append(engine::tween::Scale(finger, {1.5f, 1.5f, 0}, 0.5f))
              .AppendInterval(0.01f)
              .Append(engine::tween::Scale(finger, {1, 1, 0}, 0.5f))
              .AppendInterval(0.3f)
              .SetLoops(-1);
  } else {
    // The slide mirrors the starting x: from 120 the finger goes to -120 and back. It has to be
    // placed off centre, since at 0 it would not move.
    float x = finger.localPosition().x;
    seq = engine::tween::NewSequence(this)
              .Append(engine::tween::LocalMoveX(finger, -x, 1))
              .AppendInterval(0.01f)
              .Append(engine::tween::LocalMoveX(finger, x, 1))
              .AppendInterval(0.01f)
              .SetLoops(-1);
  }
}

// A sequence looped with -1 does not finish by itself, so it is ended here.
void Guide::OnDestroy() {
  if (seq.active()) seq.Kill();
}

void Guide::SetFingerVisiable(bool visiable) {
  // The images are switched, not their objects, so the hint's loop keeps running while hidden.
  if (navImage) navImage->SetEnabled(visiable);
  if (fingerImage) fingerImage->SetEnabled(visiable);
}

}  // namespace game
