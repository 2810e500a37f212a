/*
 * Lays out a label's text in its rectangle and turns the glyphs into textured quads. Settings
 * gathers the fields and the current box, choosing the font size by search when best fit is on;
 * Layout runs LayoutText with them and drops lines that do not fit; PopulateMesh draws what is
 * left. No result is stored, so each query computes the layout again.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Text)

Font* Text::font() const { return font_ ? font_.get() : Font::Default().get(); }

TextSettings Text::Settings() const {
  TextSettings s;
  s.fontSize = fontSize;
  s.lineSpacing = lineSpacing;
  s.alignment = alignment;
  s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  s.box = rectTransform().rect();
  if (resizeTextForBestFit) s.fontSize = BestFitSize(s);
  return s;
}

// Must call LayoutText directly: going through Settings would recurse. The smallest size is
// returned untested when nothing larger fits.
int Text::BestFitSize(TextSettings s) const {
  int low = std::max(1, resizeTextMinSize);
  int high = std::max(low, resizeTextMaxSize);
  Font* f = font();
  if (!f) return high;
  // Glyph widths grow with the size, so the sizes that fit are the ones below some limit: halve the range.
  auto fits = [&](int size) {
    // s is this function's own copy, so trying sizes does not affect the caller's settings.
    s.fontSize = size;
    Vec2 laid = LayoutText(f, text, s).size;
    return laid.x <= s.box.width + 1e-3f && laid.y <= s.box.height + 1e-3f;
  };
  while (low < high) {
    // Rounds up so the range always shrinks: with 10..11, rounding down would try 10 again
    // forever. For 10..40 the first try is 25.
    int mid = (low + high + 1) / 2;
    if (fits(mid))
      low = mid;
    else
      high = mid - 1;
  }
  return low;
}

int Text::layoutFontSize() const { return Settings().fontSize; }

TextLayoutResult Text::Layout() const {
  const TextSettings settings = Settings();
  TextLayoutResult r = LayoutText(font(), text, settings);
  if (verticalOverflow == VerticalWrapMode::Truncate && font()) {
    // The average line height; empty text gives 0.
    float lineHeight = r.lineCount() > 0 ? r.size.y / static_cast<float>(r.lineCount()) : 0;
    const Rect& box = settings.box;
    // Whole lines only: with lines of 20 and a box of 45, two fit.
    int fit = lineHeight > 0 ? static_cast<int>((box.height + 1e-3f) / lineHeight) : 0;
    if (fit < r.lineCount()) {
      // Keep the lines that fit, laid out again so alignment sees only them.
      std::erase_if(r.glyphs, [&](const LaidGlyph& g) { return g.line >= fit; });
      r.lineWidths.resize(static_cast<std::size_t>(std::max(fit, 0)));
      float shift = 0;
      int row = static_cast<int>(alignment) / 3;
      if (row != 0) shift = -lineHeight * static_cast<float>(r.lineCount() - fit) * (row == 1 ? 0.5f : 1.0f);
      for (auto& g : r.glyphs) g.quad.y += shift;
      r.size.y = lineHeight * static_cast<float>(fit);
    }
  }
  return r;
}

float Text::preferredWidth() const {
  TextSettings s = Settings();
  s.wrap = false;
  return LayoutText(font(), text, s).size.x;
}

// Skips Layout, so lines that would be truncated still count.
float Text::preferredHeight() const { return LayoutText(font(), text, Settings()).size.y; }

void Text::PopulateMesh(UiMesh& mesh) const {
  Font* f = font();
  if (!f) return;
  TextLayoutResult r = Layout();
  const auto& pages = f->pages();
  for (const LaidGlyph& g : r.glyphs) {
    // A glyph without a valid page is not drawn.
    if (g.page < 0 || g.page >= static_cast<int>(pages.size())) continue;
    mesh.AddRect(pages[static_cast<std::size_t>(g.page)].get(), g.quad.min(), g.quad.max(), g.uv.min(),
                 g.uv.max(), color);
  }
}

}  // namespace engine
