#pragma once
// A UI text label: UTF-8 text in the UI font, with size, colour, alignment, wrapping and line
// spacing. An Outline on the same object draws an outline behind the glyphs.
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

template <>
struct EnumNames<HorizontalWrapMode> {
  static constexpr std::array names = {"Wrap", "Overflow"};
};
template <>
struct EnumNames<VerticalWrapMode> {
  static constexpr std::array names = {"Truncate", "Overflow"};
};

class Text : public Graphic {
  ENGINE_COMPONENT(Text, Graphic)
 public:
  std::string text;
  int fontSize = 14;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  /// Truncate drops whole lines that do not fit the box's height.
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  /// Best fit: the largest size from resizeTextMinSize to resizeTextMaxSize whose layout fits the box
  /// (fontSize is then unused); a text too large even at the smallest size is laid out at that size.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  /// The font (the UI's default one unless set).
  Font* font() const;
  void SetFont(std::shared_ptr<Font> f) { font_ = std::move(f); }

  /// The glyphs as they are placed in the current rectangle.
  TextLayoutResult Layout() const;
  /// The size the text is laid out at: fontSize, or the best fit's choice.
  int layoutFontSize() const;
  /// Width of the text on one line per explicit break (no wrapping).
  float preferredWidth() const;
  /// Height of the text wrapped to the current width.
  float preferredHeight() const;

  void PopulateMesh(UiMesh& mesh) const override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("text", &Text::text);
    f.Add("fontSize", &Text::fontSize);
    f.Add("lineSpacing", &Text::lineSpacing);
    f.Add("alignment", &Text::alignment);
    f.Add("horizontalOverflow", &Text::horizontalOverflow);
    f.Add("verticalOverflow", &Text::verticalOverflow);
    f.Add("resizeTextForBestFit", &Text::resizeTextForBestFit);
    f.Add("resizeTextMinSize", &Text::resizeTextMinSize);
    f.Add("resizeTextMaxSize", &Text::resizeTextMaxSize);
  }

 private:
  TextSettings Settings() const;
  int BestFitSize(TextSettings s) const;
  std::shared_ptr<Font> font_;
};

}  // namespace engine
