#include "game/common/ParticleAutoDestroy.h"

#include "engine/core/TypeOf.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/log/Log.h"

namespace game {

ENGINE_DEFINE_COMPONENT(ParticleAutoDestroy)

void ParticleAutoDestroy::Start() {
  engine::World& world = gameObject().world();
  auto* particles = GetComponent<engine::ParticleSystem>();
  if (!particles) {
    // Nothing will ever report a stop; time the object out like a looping effect instead of keeping it.
    engine::Log::Error("ParticleAutoDestroy on '" + gameObject().name() +
                       "' has no particle system; destroyed after " + std::to_string(duration) + " s");
    world.Destroy(&gameObject(), duration);
    return;
  }
  if (particles->main.loop) {
    world.Destroy(&gameObject(), duration);
    return;
  }
  particles->main.stopAction = engine::ParticleStopAction::Callback;
  engine::Ref<engine::GameObject> self(&gameObject());
  particles->AddStoppedListener([self](engine::ParticleSystem&) {
    if (self.alive()) self->world().Destroy(self.get());
  });
}

}  // namespace game
