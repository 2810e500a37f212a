#pragma once
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

/// Draws a sprite as a quad in the object's XY plane (facing -Z), sized by the sprite's pixels per
/// unit and placed by its pivot. Uses "Sprites/Default" unless given a material (a ring material,
/// "Sprites/Ring", fills the sprite by its "_Angle").
class SpriteRenderer : public Renderer {
  ENGINE_COMPONENT(SpriteRenderer, Renderer)
 public:
  AssetRef<Sprite> sprite;
  Color color{1, 1, 1, 1};
  bool flipX = false;
  bool flipY = false;

  void CollectDrawItems(std::vector<DrawItem>& out) const override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("sprite", &SpriteRenderer::sprite);
    f.Add("color", &SpriteRenderer::color);
    f.Add("flipX", &SpriteRenderer::flipX);
    f.Add("flipY", &SpriteRenderer::flipY);
  }

  /// The material used when none is set.
  static const std::shared_ptr<Material>& DefaultMaterial();
};

}  // namespace engine
