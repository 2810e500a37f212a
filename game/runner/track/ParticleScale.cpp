/*
 * Reapplies the size every frame, so a particle system added later, or rescaled by other code, is
 * brought to psScaleFloat at the next update.
 */
#include "game/runner/track/ParticleScale.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/fx/ParticleSystem.h"

namespace game {

ENGINE_DEFINE_COMPONENT(ParticleScale)

void ParticleScale::Update() { Reset(); }

void ParticleScale::Reset() {
  for (auto* ps : gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) {
    ps->main.scalingMode = engine::ParticleScalingMode::Local;
    ps->transform().SetLocalScale(engine::Vec3(psScaleFloat));
  }
}

}  // namespace game
