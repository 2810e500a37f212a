/*
 * Turns a sprite into one quad draw item, sized in world units, shifted by its pivot and then
 * placed by the object's transform. Without a sprite nothing is added.
 */
#include "engine/render/SpriteRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/render/Primitives.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(SpriteRenderer)

const std::shared_ptr<Material>& SpriteRenderer::DefaultMaterial() {
  static const std::shared_ptr<Material> m = [] {
    auto mat = std::make_shared<Material>(ShaderKind::Sprite);
    mat->SetName("Sprites-Default");
    return mat;
  }();
  return m;
}

void SpriteRenderer::CollectDrawItems(std::vector<DrawItem>& out) const {
  if (!sprite) return;
  const Material* mat = materials_.empty() || !materials_[0] ? DefaultMaterial().get() : materials_[0].get();
  Vec2 size = sprite->worldSize();
  Vec2 pivot = sprite->pivot();
  // The quad spans -0.5..0.5; move it so the pivot sits at the object's origin.
  Mat4 local = glm::translate(Mat4(1.0f), Vec3((0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f));
  // The scale is multiplied in last, so it acts on the quad first and a flip mirrors the picture
  // about its own centre without moving it. A sprite 2 units wide with pivot.x 0 is shifted by +1
  // and spans 0..2, flipped or not.
  local = glm::scale(local, Vec3(size.x * (flipX ? -1.0f : 1.0f), size.y * (flipY ? -1.0f : 1.0f), 1.0f));
  Rect uv = sprite->uvRect();
  DrawItem item;
  item.mesh = Primitives::Get(PrimitiveType::Quad).get();
  item.material = mat;
  item.model = transform().localToWorldMatrix() * local;
  item.uvRect = {uv.x, uv.y, uv.width, uv.height};
  item.tint = color;
  item.texture = sprite->texture().get();
  item.sprite = true;
  out.push_back(item);
}

}  // namespace engine
