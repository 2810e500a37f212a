/*
 * Puts the world's fur-heap material on the pickup's first child, at start and on each
 * "UpdateFurHeap" message.
 */
#include "game/runner/track/Prop.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/render/Renderer.h"
#include "game/level/FurLook.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Prop)

void Prop::Start() { UpdateFurHeap(); }

void Prop::UpdateFurHeap() {
  const std::shared_ptr<engine::Material>& mat = FurLook::Of(gameObject().world()).furHeapMat;
  engine::Transform* heap = transform().GetChild(0);
  // An untagged first child keeps its own material.
  if (!heap || !heap->gameObject().CompareTag("FurHeap") || !mat) return;
  if (auto* renderer = heap->gameObject().GetComponent<engine::Renderer>()) renderer->SetSharedMaterial(mat);
}

}  // namespace game
