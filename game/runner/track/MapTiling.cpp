/*
 * Sets up a floor piece once, at start: the tiling is stretched by the piece's z scale, the
 * level's floor material goes into the chosen slot, and the tiling is then set on that slot's
 * material.
 */
#include "game/runner/track/MapTiling.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/render/Renderer.h"
#include "game/level/Level.h"

namespace game {

ENGINE_DEFINE_COMPONENT(MapTiling)

void MapTiling::Start() {
  // A tiling.y of 2 on a piece scaled 3 along z becomes 6.
  tiling.y *= transform().localScale().z;
  auto* renderer = GetComponent<engine::Renderer>();
  int slots = renderer ? static_cast<int>(renderer->sharedMaterials().size()) : 0;
  if (matIndex < 0 || matIndex >= slots) {
    engine::Log::Error("MapTiling '" + engine::ObjectPath(gameObject()) + "': no material slot " +
                       std::to_string(matIndex) + " (the renderer has " + std::to_string(slots) + ")");
    return;
  }
  // The floor of the level this piece belongs to (none outside a level).
  Level* level = gameObject().GetComponentInParent<Level>();
  if (auto floor = level ? level->floorMat : nullptr) {
    std::vector<std::shared_ptr<engine::Material>> mats;
    for (const auto& m : renderer->sharedMaterials()) mats.push_back(m.shared());
    mats[static_cast<std::size_t>(matIndex)] = std::move(floor);
    renderer->SetSharedMaterials(std::move(mats));
  }
  // Comes after the swap, so the scale lands on the floor material and not on the one it replaced.
  if (auto own = renderer->materials()[static_cast<std::size_t>(matIndex)]) own->SetMainTextureScale(tiling);
}

}  // namespace game
