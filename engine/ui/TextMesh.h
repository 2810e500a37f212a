#pragma once
// Text placed in the 3D world (signs, labels over characters), drawn by the cameras like any other
// renderer: glyph quads in the object's local XY plane, readable from its -Z side (a camera
// looking along +Z sees it the right way round). One font pixel is characterSize / 10 world units,
// so fontSize 100 at characterSize 0.1 is about one unit per line.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

enum class TextAlignment { Left, Center, Right };

template <>
struct EnumNames<TextAlignment> {
  static constexpr std::array names = {"Left", "Center", "Right"};
};

class TextMesh : public Renderer {
  ENGINE_COMPONENT(TextMesh, Renderer)
 public:
  std::string text;
  int fontSize = 32;
  float characterSize = 1;
  float lineSpacing = 1;
  /// Which point of the text block sits at the object's origin.
  TextAnchor anchor = TextAnchor::UpperLeft;
  /// How lines line up with each other.
  TextAlignment alignment = TextAlignment::Left;
  Color color{1, 1, 1, 1};
  /// Distance along local z.
  float offsetZ = 0;

  Font* font() const;
  void SetFont(std::shared_ptr<Font> f) { font_ = std::move(f); }

  /// The glyphs in local units (quads in the XY plane; z is offsetZ).
  TextLayoutResult Layout() const;
  /// The block's local bounds (x, y, width, height) in world units.
  Rect bounds() const;

  void CollectDrawItems(std::vector<DrawItem>& out) const override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("text", &TextMesh::text);
    f.Add("fontSize", &TextMesh::fontSize);
    f.Add("characterSize", &TextMesh::characterSize);
    f.Add("lineSpacing", &TextMesh::lineSpacing);
    f.Add("anchor", &TextMesh::anchor);
    f.Add("alignment", &TextMesh::alignment);
    f.Add("color", &TextMesh::color);
    f.Add("offsetZ", &TextMesh::offsetZ);
  }

 private:
  float UnitsPerPixel() const { return characterSize * 0.1f; }
  std::shared_ptr<Font> font_;
  // Built from the layout when the text or its settings change.
  mutable std::shared_ptr<Mesh> mesh_;
  mutable std::string builtKey_;
  mutable std::map<int, std::shared_ptr<Material>> pageMaterials_;
  mutable std::vector<int> subMeshPages_;
};

}  // namespace engine
