#include "game/runner/track/Prop.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/render/Renderer.h"
#include "game/level/GameController.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Prop)

void Prop::Start() { UpdateFurHeap(); }

void Prop::UpdateFurHeap() {
  GameController* controller = GameController::ins(gameObject().world());
  engine::Transform* heap = transform().GetChild(0);
  if (!controller || !heap || !heap->gameObject().CompareTag("FurHeap") || !controller->furHeapMat) return;
  if (auto* renderer = heap->gameObject().GetComponent<engine::Renderer>()) {
    renderer->SetSharedMaterial(controller->furHeapMat);
  }
}

}  // namespace game
