/*
 * Builds an outline by duplicating a mesh's quads at four diagonal offsets in the effect colour,
 * then appending the original quads last.
 */
#include "engine/ui/Outline.h"

#include "engine/core/TypeOf.h"
#include "engine/ui/UiMesh.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Outline)

void Outline::Apply(UiMesh& mesh) const {
  if (mesh.quads.empty()) return;
  std::vector<UiQuad> copies;
  copies.reserve(mesh.quads.size() * 5);
  const Vec2 d = effectDistance;
  const Vec2 offsets[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
  for (const Vec2& o : offsets) {
    for (UiQuad q : mesh.quads) {
      for (UiVertex& v : q.v) {
        v.position += o;
        float a = v.color.a;  // the element's own alpha at this vertex
        v.color = effectColor;
        // With useGraphicAlpha, an effect alpha of 0.5 on a vertex of alpha 0.5 gives 0.25, so the
        // outline fades along with the element.
        v.color.a = effectColor.a * (useGraphicAlpha ? a : 1.0f);
      }
      copies.push_back(q);
    }
  }
  copies.insert(copies.end(), mesh.quads.begin(), mesh.quads.end());
  mesh.quads = std::move(copies);
}

}  // namespace engine
