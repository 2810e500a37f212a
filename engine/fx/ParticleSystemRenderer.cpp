/*
 * Emits one DrawItem per live particle of the ParticleSystem on the same object, all sharing one
 * quad mesh, one material and one texture, so that only the model matrix and the tint differ
 * between them. The particles stay with the system and are only read here. When no sprite is set,
 * the look comes from a disc texture computed once and then shared.
 */
#include "engine/fx/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(ParticleSystemRenderer)

const std::shared_ptr<Sprite>& ParticleSystemRenderer::DefaultSprite() {
  static const std::shared_ptr<Sprite> disc = [] {
    constexpr int kSize = 32;
    auto texture = std::make_shared<Texture>(kSize, kSize, Color{1, 1, 1, 0});
    texture->SetName("Default-Particle");
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
        // Falls from near 1 at the centre to 0 at the rim; the clamp holds the corners, whose
        // distance is above 1, at zero. The smoothstep below softens both ends: edge 0.25 gives
        // alpha 0.156, 0.5 gives 0.5.
        float edge = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        texture->SetPixel(x, y, Color{1, 1, 1, edge * edge * (3 - 2 * edge)});
      }
    }
    return Sprite::Whole(texture, kSize);
  }();
  return disc;
}

void ParticleSystemRenderer::CollectDrawItems(std::vector<DrawItem>& out) const {
  const auto* system = gameObject().GetComponent<ParticleSystem>();
  if (!system || system->particles().empty()) return;
  const Sprite& look = sprite ? *sprite.get() : *DefaultSprite();
  const Material* mat =
      materials_.empty() || !materials_[0] ? SpriteRenderer::DefaultMaterial().get() : materials_[0].get();
  Rect uv = look.uvRect();
  const Mesh* quad = Primitives::Get(PrimitiveType::Quad).get();
  for (const Particle& p : system->particles()) {
    DrawItem item;
    item.mesh = quad;
    item.material = mat;
    item.model = glm::scale(glm::translate(Mat4(1.0f), system->WorldPosition(p)), Vec3(p.size));
    item.uvRect = {uv.x, uv.y, uv.width, uv.height};
    item.tint = p.color;
    item.texture = look.texture().get();
    item.sprite = true;
    item.billboard = true;
    out.push_back(item);
  }
}

}  // namespace engine
