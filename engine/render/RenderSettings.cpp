#include "engine/render/RenderSettings.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(SceneRenderSettings)

RenderSettings::State& RenderSettings::s() {
  if (ServiceRegistry* services = ServiceRegistry::Current()) return services->Get<State>();
  // No world: a scratch copy, so reads see the start-up values and writes go nowhere.
  static State scratch;
  scratch = State{};
  return scratch;
}

float RenderSettings::FogFactor(float distance) {
  if (!fog()) return 1.0f;
  float start = fogStartDistance(), end = fogEndDistance();
  if (end <= start) return distance >= end ? 0.0f : 1.0f;
  return math::Clamp01((end - distance) / (end - start));
}

void SceneRenderSettings::Awake() {
  // Into this object's world, which need not be the current one while a scene is built.
  RenderSettings::State& s = gameObject().world().services().Get<RenderSettings::State>();
  s.fog = fog;
  s.fogColor = fogColor;
  s.fogStart = fogStartDistance;
  s.fogEnd = fogEndDistance;
  s.ambient = ambientLight;
  s.skybox = skybox.shared();
}

}  // namespace engine
