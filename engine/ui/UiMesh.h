#pragma once
// Geometry a UI element hands to the canvas drawer: quads in the element's local space, each with
// a texture (null: flat colour). Triangles are quads whose last two corners coincide.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct UiVertex {
  Vec2 position;  // local space of the element
  Vec2 uv;
  Color color;
};

struct UiQuad {
  const Texture* texture = nullptr;
  UiVertex v[4];  // lower-left, upper-left, upper-right, lower-right for rectangles
};

struct UiMesh {
  std::vector<UiQuad> quads;
  void Clear() { quads.clear(); }
  /// An axis-aligned rectangle.
  void AddRect(const Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color);
  void AddTriangle(const Texture* texture, const UiVertex& a, const UiVertex& b, const UiVertex& c);
};

}  // namespace engine
