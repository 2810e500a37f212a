/*
 * Cuts a picture out of a texture: Whole() takes all of it with a centred pivot, and uvRect()
 * turns the pixel rectangle into 0..1 coordinates. A missing texture counts as 1×1.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

namespace engine {

// worldSize() divides by pixelsPerUnit, so zero or less becomes 100.
Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit)
    : texture_(std::move(texture)),
      rect_(rect),
      pivot_(pivot),
      pixelsPerUnit_(pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f) {}

std::shared_ptr<Sprite> Sprite::Whole(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  Rect r{0, 0, static_cast<float>(texture ? texture->width() : 1),
         static_cast<float>(texture ? texture->height() : 1)};
  return std::make_shared<Sprite>(std::move(texture), r, Vec2{0.5f, 0.5f}, pixelsPerUnit);
}

Rect Sprite::uvRect() const {
  float tw = texture_ ? static_cast<float>(texture_->width()) : 1.0f;
  float th = texture_ ? static_cast<float>(texture_->height()) : 1.0f;
  return {rect_.x / tw, rect_.y / th, rect_.width / tw, rect_.height / th};
}

}  // namespace engine
