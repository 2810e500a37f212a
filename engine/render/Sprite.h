#pragma once
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

/// A rectangle in pixels or units: origin (x, y) at its lower-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

/// A region of a texture drawn as one picture: the UI's images and the world's sprite renderers.
class Sprite : public Asset {
 public:
  /// `rect` in texture pixels (lower-left origin); `pivot` in 0..1 of the rect.
  Sprite(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
         float pixelsPerUnit = 100.0f);
  /// A sprite covering the whole texture.
  static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  /// Pixel rectangle inside the texture.
  const Rect& rect() const { return rect_; }
  /// Pivot in 0..1 of the rect ((0.5, 0.5) is the centre).
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  /// The rect in 0..1 texture coordinates (for drawing).
  Rect uvRect() const;
  /// Size in world units (rect size / pixels per unit).
  Vec2 worldSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

 private:
  std::string name_;
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vec2 pivot_;
  float pixelsPerUnit_;
};

}  // namespace engine
