#pragma once
// Places the glyphs of a text in a box: explicit line breaks, word wrapping at spaces (and between
// any two CJK characters, which need no spaces), alignment, line spacing, and the measured size.
// The same numbers come out headless and in a window.
#include <array>
#include <string>
#include <vector>

#include "engine/core/FieldCodecFwd.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class Font;

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

template <>
struct EnumNames<TextAnchor> {
  static constexpr std::array names = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                       "MiddleLeft", "MiddleCenter", "MiddleRight",
                                       "LowerLeft",  "LowerCenter",  "LowerRight"};
};

struct TextSettings {
  int fontSize = 14;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  /// Wrap lines longer than the box width; otherwise they run past it.
  bool wrap = true;
  /// The box, in the element's local space.
  Rect box{0, 0, 100, 30};
};

struct LaidGlyph {
  char32_t codePoint = 0;
  int page = -1;  // -1: nothing to draw
  Rect quad;      // local space
  Rect uv;
  int line = 0;
};

struct TextLayoutResult {
  std::vector<LaidGlyph> glyphs;
  /// Width of each line (spaces at a wrap point not counted).
  std::vector<float> lineWidths;
  /// The widest line and the height of all lines.
  Vec2 size{0, 0};
  int lineCount() const { return static_cast<int>(lineWidths.size()); }
};

/// True for code points that may break a line on either side without a space (CJK ideographs, kana,
/// Hangul, full-width forms and CJK punctuation).
bool IsBreakAnywhere(char32_t c);

/// Lays out `text` (UTF-8). Without a font nothing is placed and the size is zero.
TextLayoutResult LayoutText(Font* font, const std::string& text, const TextSettings& settings);

}  // namespace engine
