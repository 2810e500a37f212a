/*
 * Keeps the shared list of enabled lights in step with each light's state; the destructor also
 * removes the light, so MainDirectional cannot meet a destroyed one there.
 */
#include "engine/render/Light.h"

#include "engine/core/EnabledComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Light)

Light::~Light() { EnabledComponents<Light>::Remove(*this); }
void Light::OnEnable() { EnabledComponents<Light>::Add(*this); }
void Light::OnDisable() { EnabledComponents<Light>::Remove(*this); }

Light* Light::MainDirectional() {
  for (Light* l : EnabledComponents<Light>::OfCurrent()) {
    if (l->type == LightType::Directional) return l;
  }
  return nullptr;
}

}  // namespace engine
