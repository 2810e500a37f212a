#pragma once
// Keeps a target visible behind walls: whatever lies between the camera and the target turns
// see-through, and turns back once it no longer occludes.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Renderer;
}

namespace game {

class MaskCamera : public engine::Component {
  ENGINE_COMPONENT(MaskCamera, engine::Component)

 public:
  engine::Ref<engine::Transform> Target;
  /// Layers whose objects may turn see-through; empty means every layer.
  std::vector<std::string> maskLayers;
  std::vector<engine::Ref<engine::GameObject>> lastColliderObject;
  std::vector<engine::Ref<engine::GameObject>> colliderObject;

  /// Sets the alpha of every renderer's own materials on `obj` and below (opaque at 1).
  static void SetMaterialsColor(engine::GameObject& obj, float Transpa);
  static void SetMaterialsColor(engine::Renderer& renderer, float Transpa);

  void Start() override;
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("Target", &MaskCamera::Target);
    f.Add("maskLayers", &MaskCamera::maskLayers);
  }
};

}  // namespace game
