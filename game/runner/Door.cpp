/*
 * Settles at start which half of the door is green, swaps signs and colours if it is not the left
 * one, and later tells from isLeftGreen and a half's name whether that half grows fur.
 */
#include "game/runner/Door.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/core/TypeOf.h"
#include "engine/render/Renderer.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Door)

namespace {

bool IsLeft(const engine::Transform& half) { return half.gameObject().name() == "doorwayLeft"; }

}  // namespace

void Door::Start() {
  if (isRandom) isLeftGreen = engine::Random::Range(0, 10) < 5;
  // The door as placed is taken to show green on the left, so only the other case needs Flip.
  if (!isLeftGreen) Flip();
}

void Door::Flip() {
  if (doorwayInfos.size() >= 2) {
    DoorwayInfo& a = doorwayInfos[0];
    DoorwayInfo& b = doorwayInfos[1];
    if (a.showItem && b.showItem) {
      const engine::Vec3 pa = a.showItem->position();
      a.showItem->SetPosition(b.showItem->position());
      b.showItem->SetPosition(pa);
    }
    if (a.showItemNameText && b.showItemNameText)
      std::swap(a.showItemNameText->text, b.showItemNameText->text);
  }
  for (DoorwayInfo& info : doorwayInfos) {
    if (!info.transform) continue;
    const auto& mat = IsLeft(*info.transform) ? redDoorMat : greenDoorMat;
    if (!mat) continue;
    for (auto* r : info.transform->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
      r->SetSharedMaterial(mat.shared());
  }
}

bool Door::IsAddFur(const engine::Transform& doorway) const {
  // With the left half green, the left gives false and the right true; otherwise the reverse.
  return isLeftGreen ? !IsLeft(doorway) : IsLeft(doorway);
}

}  // namespace game
