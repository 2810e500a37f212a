/*
 * Turns UTF-8 text into positioned glyph quads in two passes. The first splits the decoded code
 * points into lines and measures them; the second walks those lines from the top of the block and
 * advances a pen per glyph. Both read advances at one clamped font size, so measured and placed
 * widths agree. Local y grows upward.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace engine {

bool IsBreakAnywhere(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

namespace {
// U+3000 also passes IsBreakAnywhere; counting it as a space keeps it out of line widths.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
}  // namespace

TextLayoutResult LayoutText(Font* font, const std::string& text, const TextSettings& s) {
  TextLayoutResult out;
  if (!font) return out;
  int size = std::max(1, s.fontSize);
  std::u32string cps = DecodeUtf8(text);
  Font::Metrics m = font->GetMetrics(size);
  float lineHeight = m.lineHeight * s.lineSpacing;
  float maxWidth = s.box.width;

  // Break into lines of code-point ranges.
  struct Line {
    std::size_t begin, end;  // [begin, end) into cps, trailing spaces trimmed from the width
    float width;
  };
  std::vector<Line> lines;
  auto advance = [&](char32_t c) { return font->GetGlyph(c, size).advance; };
  std::size_t lineBegin = 0;
  float x = 0;
  std::size_t lastBreak = std::string::npos;  // index after which a break may go
  auto widthOf = [&](std::size_t b, std::size_t e) {
    float w = 0;
    while (e > b && IsSpace(cps[e - 1])) --e;
    for (std::size_t k = b; k < e; ++k) w += advance(cps[k]);
    return w;
  };
  // Break opportunities: after a space, and on either side of a CJK character.
  auto breaksAfter = [&](std::size_t k) {
    return IsSpace(cps[k]) || IsBreakAnywhere(cps[k]) || (k + 1 < cps.size() && IsBreakAnywhere(cps[k + 1]));
  };
  // Runs one step past the end so the last line is flushed like any other. Empty text therefore
  // gives one line of width 0.
  for (std::size_t i = 0; i <= cps.size(); ++i) {
    if (i == cps.size() || cps[i] == U'\n') {
      lines.push_back({lineBegin, i, widthOf(lineBegin, i)});
      lineBegin = i + 1;
      x = 0;
      lastBreak = std::string::npos;
      continue;
    }
    char32_t c = cps[i];
    float a = advance(c);
    // Spaces never trigger a wrap, the tolerance absorbs float rounding, and i > lineBegin
    // guarantees progress when one glyph is wider than the box.
    if (s.wrap && !IsSpace(c) && x + a > maxWidth + 1e-3f && i > lineBegin) {
      // With advances of 10 and a width of 50, "aaa bbb" overflows at index 5 and cuts at 4, after
      // the space. A word without a break is split at i.
      std::size_t cut = lastBreak != std::string::npos ? lastBreak : i;
      lines.push_back({lineBegin, cut, widthOf(lineBegin, cut)});
      lineBegin = cut;
      while (lineBegin < i && IsSpace(cps[lineBegin])) ++lineBegin;
      x = 0;
      lastBreak = std::string::npos;
      for (std::size_t k = lineBegin; k < i; ++k) {
        x += advance(cps[k]);
        if (breaksAfter(k)) lastBreak = k + 1;
      }
    }
    x += a;
    if (breaksAfter(i)) lastBreak = i + 1;
  }

  float blockHeight = lineHeight * static_cast<float>(lines.size());
  // Relies on the enum's row-by-row order: MiddleRight is 5, so column 2, row 1.
  int col = static_cast<int>(s.alignment) % 3;
  int row = static_cast<int>(s.alignment) / 3;
  float top = row == 0   ? s.box.y + s.box.height
              : row == 1 ? s.box.y + (s.box.height + blockHeight) * 0.5f
                         : s.box.y + blockHeight;
  float widest = 0;
  for (std::size_t li = 0; li < lines.size(); ++li) {
    const Line& line = lines[li];
    widest = std::max(widest, line.width);
    out.lineWidths.push_back(line.width);
    float penX = col == 0 ? s.box.x : col == 1 ? s.box.x + (s.box.width - line.width) * 0.5f
                                                : s.box.x + s.box.width - line.width;
    // Spare line height is split above and below the glyphs. Ascender 12, descender -4 and line
    // height 20 put the first baseline 14 below top.
    float baseline = top - static_cast<float>(li) * lineHeight - (lineHeight - (m.ascender - m.descender)) * 0.5f -
                     m.ascender;
    for (std::size_t k = line.begin; k < line.end; ++k) {
      const Font::Glyph& g = font->GetGlyph(cps[k], size);
      LaidGlyph lg;
      lg.codePoint = cps[k];
      lg.page = g.page;
      lg.quad = {penX + g.left, baseline + g.top - g.height, g.width, g.height};
      lg.uv = g.uv;
      lg.line = static_cast<int>(li);
      out.glyphs.push_back(lg);
      penX += g.advance;
    }
  }
  out.size = {widest, blockHeight};
  return out;
}

}  // namespace engine
