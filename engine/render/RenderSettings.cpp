#include "engine/render/RenderSettings.h"

#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(SceneRenderSettings)

float RenderSettings::FogFactor(float distance) {
  if (!fog()) return 1.0f;
  float start = fogStartDistance(), end = fogEndDistance();
  if (end <= start) return distance >= end ? 0.0f : 1.0f;
  return math::Clamp01((end - distance) / (end - start));
}

void SceneRenderSettings::Awake() {
  RenderSettings::SetFog(fog);
  RenderSettings::SetFogColor(fogColor);
  RenderSettings::SetFogStartDistance(fogStartDistance);
  RenderSettings::SetFogEndDistance(fogEndDistance);
  RenderSettings::SetAmbientLight(ambientLight);
  RenderSettings::SetSkybox(skybox.shared());
}

}  // namespace engine
