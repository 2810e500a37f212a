/*
 * Appends rectangles and triangles to one quad list, so both shapes share a single format.
 */
#include "engine/ui/UiMesh.h"

namespace engine {

void UiMesh::AddRect(const Texture* texture, Vec2 min, Vec2 max, Vec2 uvMin, Vec2 uvMax, Color color) {
  UiQuad q;
  q.texture = texture;
  q.v[0] = {{min.x, min.y}, {uvMin.x, uvMin.y}, color};
  q.v[1] = {{min.x, max.y}, {uvMin.x, uvMax.y}, color};
  q.v[2] = {{max.x, max.y}, {uvMax.x, uvMax.y}, color};
  q.v[3] = {{max.x, min.y}, {uvMax.x, uvMin.y}, color};
  quads.push_back(q);
}

void UiMesh::AddTriangle(const Texture* texture, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  UiQuad q;
  q.texture = texture;
  q.v[0] = a;
  q.v[1] = b;
  q.v[2] = c;
  // Repeating c leaves one half of the quad with zero area, whichever diagonal splits it.
  q.v[3] = c;
  quads.push_back(q);
}

}  // namespace engine
