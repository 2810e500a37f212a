/*
 * Casts a ray each frame from the target towards this component's own position, fades what it hits
 * and restores what it hit a frame ago but no longer does. The two object lists carry that
 * difference from one Update to the next.
 */
#include "game/effects/MaskCamera.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/TypeOf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "game/common/Common.h"

namespace game {

ENGINE_DEFINE_COMPONENT(MaskCamera)

void MaskCamera::Start() {
  lastColliderObject.clear();
  colliderObject.clear();
}

void MaskCamera::Update() {
  if (!Target) return;
  engine::Vec3 from = Target->position();
  engine::Vec3 d = engine::math::Normalize(transform().position() - from);
  // Each known layer name sets one bit, so layers 8 and 10 give 256 + 1024 = 1280; a name without
  // a layer adds nothing.
  int mask = engine::Physics::kAllLayers;
  if (!maskLayers.empty()) {
    mask = 0;
    for (const auto& name : maskLayers) {
      int layer = engine::Layers::NameToLayer(name);
      if (layer >= 0) mask |= 1 << layer;
    }
  }
  std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(from, d, 100, mask);
  // The old hits must be saved before the list is refilled, or nothing would be left to compare
  // and restore.
  lastColliderObject = colliderObject;
  colliderObject.clear();
  for (const auto& hit : hits) {
    if (!hit.collider) continue;
    engine::GameObject& obj = hit.collider->gameObject();
    colliderObject.emplace_back(&obj);
    SetMaterialsColor(obj, 0.4f);
  }
  for (const auto& last : lastColliderObject) {
    // An object destroyed since the last frame has no materials left to restore.
    if (!last.alive()) continue;
    bool still = std::any_of(colliderObject.begin(), colliderObject.end(),
                             [&last](const engine::Ref<engine::GameObject>& o) { return o == last; });
    if (!still) SetMaterialsColor(*last, 1);
  }
}

void MaskCamera::SetMaterialsColor(engine::GameObject& obj, float Transpa) {
  for (engine::Renderer* r : obj.GetComponentsInChildren<engine::Renderer>(true))
    SetMaterialsColor(*r, Transpa);
}

void MaskCamera::SetMaterialsColor(engine::Renderer& renderer, float Transpa) {
  for (const auto& m : renderer.materials()) {
    if (!m) continue;
    // Alpha 0.4 selects Transparent and 1 goes back to Opaque; red, green and blue stay as they
    // are.
    Common::SetRenderingMode(*m, Transpa >= 1 ? RenderingMode::Opaque : RenderingMode::Transparent);
    engine::Color c = m->color();
    c.a = Transpa;
    m->SetColor(c);
  }
}

}  // namespace game
