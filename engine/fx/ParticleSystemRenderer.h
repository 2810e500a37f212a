#pragma once
// Draws the live particles of the ParticleSystem on the same object as soft round quads that face
// the camera, each tinted by its particle's colour and sized by its particle's size. Uses a sprite
// when one is set. Headless the particles still simulate; nothing is drawn.
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

class ParticleSystemRenderer : public Renderer {
  ENGINE_COMPONENT(ParticleSystemRenderer, Renderer)
 public:
  AssetRef<Sprite> sprite;

  void CollectDrawItems(std::vector<DrawItem>& out) const override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("sprite", &ParticleSystemRenderer::sprite);
  }

  /// A soft white disc (alpha falling off to the rim) used when no sprite is set.
  static const std::shared_ptr<Sprite>& DefaultSprite();
};

}  // namespace engine
