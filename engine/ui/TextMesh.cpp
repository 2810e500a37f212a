/*
 * Draws text in the world as a cached mesh with one submesh per font page. CollectDrawItems
 * compares a key of the text and its settings with the one last built, and on a difference runs
 * Layout and regroups the glyph quads by page. It then emits a draw item per submesh, with a
 * material kept for that page. The caches are mutable because collecting is const.
 */
#include "engine/ui/TextMesh.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/ui/Font.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(TextMesh)

Font* TextMesh::font() const { return font_ ? font_.get() : Font::Default().get(); }

// Lays out in font pixels, shifts the block so its anchor lands on the origin, then scales
// positions, widths and size together.
TextLayoutResult TextMesh::Layout() const {
  TextSettings s;
  s.fontSize = fontSize;
  s.lineSpacing = lineSpacing;
  s.wrap = false;
  s.alignment = alignment == TextAlignment::Left     ? TextAnchor::UpperLeft
                : alignment == TextAlignment::Center ? TextAnchor::UpperCenter
                                                     : TextAnchor::UpperRight;
  s.box = {0, 0, 0, 0};  // lines hang below y 0, lined up on x 0
  TextLayoutResult r = LayoutText(font(), text, s);
  float widest = r.size.x;
  // The block's left edge under each alignment: for a widest line of 80 it is 0, -40 or -80.
  float left = alignment == TextAlignment::Left ? 0 : alignment == TextAlignment::Center ? -widest * 0.5f : -widest;
  int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  // An 80 by 40 left-aligned block with MiddleCenter gives (40, -20), its centre.
  Vec2 anchorPoint(left + widest * 0.5f * static_cast<float>(col), -r.size.y * 0.5f * static_cast<float>(row));
  float k = UnitsPerPixel();
  for (LaidGlyph& g : r.glyphs) {
    g.quad.x = (g.quad.x - anchorPoint.x) * k;
    g.quad.y = (g.quad.y - anchorPoint.y) * k;
    g.quad.width *= k;
    g.quad.height *= k;
  }
  for (float& w : r.lineWidths) w *= k;
  r.size *= k;
  return r;
}

Rect TextMesh::bounds() const {
  TextLayoutResult r = Layout();
  int col = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
  // Alignment plays no part, since the anchor is relative to the block. An 8 by 4 block with
  // MiddleCenter starts at (-4, -2).
  return {-r.size.x * 0.5f * static_cast<float>(col), -r.size.y + r.size.y * 0.5f * static_cast<float>(row), r.size.x,
          r.size.y};
}

void TextMesh::CollectDrawItems(std::vector<DrawItem>& out) const {
  Font* f = font();
  if (!f || text.empty()) return;
  // The separator stops neighbouring values from running together. Colour is left out because it
  // is set on the material at every call, so changing it needs no rebuild.
  std::string key = text + '\x1f' + std::to_string(fontSize) + '\x1f' + std::to_string(characterSize) + '\x1f' +
                    std::to_string(lineSpacing) + '\x1f' + std::to_string(static_cast<int>(anchor)) + '\x1f' +
                    std::to_string(static_cast<int>(alignment)) + '\x1f' + std::to_string(offsetZ);
  if (!mesh_ || key != builtKey_) {
    TextLayoutResult r = Layout();
    auto mesh = std::make_shared<Mesh>();
    subMeshPages_.clear();
    std::vector<int> pages;
    for (auto& g : r.glyphs) {
      // Collects distinct pages in order of first use; page -1 has nothing to draw.
      if (g.page >= 0 && std::find(pages.begin(), pages.end(), g.page) == pages.end()) pages.push_back(g.page);
    }
    for (int page : pages) {
      SubMesh sm{static_cast<std::uint32_t>(mesh->indices.size()), 0};
      for (auto& g : r.glyphs) {
        if (g.page != page) continue;
        // Indices address the vertex array shared by all submeshes, so the second glyph uses 4, 5,
        // 6 and 4, 6, 7.
        auto base = static_cast<std::uint32_t>(mesh->vertices.size());
        Rect q = g.quad;
        mesh->vertices.insert(mesh->vertices.end(), {Vec3(q.x, q.y, offsetZ), Vec3(q.x, q.y + q.height, offsetZ),
                                                     Vec3(q.x + q.width, q.y + q.height, offsetZ),
                                                     Vec3(q.x + q.width, q.y, offsetZ)});
        mesh->uv.insert(mesh->uv.end(), {Vec2(g.uv.x, g.uv.y), Vec2(g.uv.x, g.uv.y + g.uv.height),
                                         Vec2(g.uv.x + g.uv.width, g.uv.y + g.uv.height), Vec2(g.uv.x + g.uv.width, g.uv.y)});
        for (int i = 0; i < 4; ++i) mesh->normals.push_back({0, 0, -1});
        mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      }
      sm.indexCount = static_cast<std::uint32_t>(mesh->indices.size()) - sm.firstIndex;
      mesh->subMeshes.push_back(sm);
      subMeshPages_.push_back(page);
    }
    mesh->RecalculateBounds();
    mesh_ = mesh;
    builtKey_ = key;
  }
  const auto& pages = f->pages();
  for (int i = 0; i < static_cast<int>(subMeshPages_.size()); ++i) {
    int page = subMeshPages_[static_cast<std::size_t>(i)];
    auto& mat = pageMaterials_[page];
    if (!mat) {
      mat = std::make_shared<Material>(ShaderKind::Sprite);
      mat->SetName("text mesh glyphs");
    }
    if (page < static_cast<int>(pages.size())) mat->SetMainTexture(pages[static_cast<std::size_t>(page)]);
    mat->SetColor(color);
    DrawItem item;
    // Mesh and material are raw pointers owned by this component, so an item must not be used
    // after a rebuild or the component's destruction.
    item.mesh = mesh_.get();
    item.subMesh = i;
    item.material = mat.get();
    item.model = transform().localToWorldMatrix();
    out.push_back(item);
  }
}

}  // namespace engine
