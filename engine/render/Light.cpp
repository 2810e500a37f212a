#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/render/EnabledList.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Light)

Light::~Light() { EnabledList<Light>::Remove(this); }
void Light::OnEnable() { EnabledList<Light>::Add(this); }
void Light::OnDisable() { EnabledList<Light>::Remove(this); }

Light* Light::MainDirectional() {
  World* w = World::Current();
  for (Light* l : EnabledList<Light>::All()) {
    if (l->type == LightType::Directional && &l->gameObject().world() == w) return l;
  }
  return nullptr;
}

}  // namespace engine
