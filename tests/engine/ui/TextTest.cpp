// Text measurement and layout with the CJK-capable UI font, and the outline effect.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

// Checks the UI font's glyphs, UTF-8 decoding, line wrapping, alignment, best fit and the outline
// effect by laying out short Chinese and Latin strings. Most tests share a fixture that borrows
// the default font and calls LayoutText directly, while the component tests build a small canvas
// and go through Text. Expected widths and heights are mostly computed from the font's own
// advances and metrics, so they hold for whatever font is loaded. Laid-out glyphs are turned back
// into strings, one per line, to compare wrapping as readable text.
std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // Three bytes carry 4 + 6 + 6 bits: U+5173 (关) gives 0xE5, 0x85, 0xB3.
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

/// The text of each laid-out line.
std::vector<std::string> Lines(const TextLayoutResult& r) {
  // One string per line is made up front, so a line without glyphs still shows up as an empty
  // entry, and every glyph's line index must be below lineCount().
  std::vector<std::string> out(static_cast<std::size_t>(r.lineCount()));
  for (const LaidGlyph& g : r.glyphs) out[static_cast<std::size_t>(g.line)] += Utf8(g.codePoint);
  return out;
}

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fixture only borrows this pointer. If it is null, the fatal assertion keeps the test
    // body from running, so tests use it unchecked.
    font = Font::Default().get();
    ASSERT_NE(font, nullptr) << "the UI font is missing (fonts-wqy-microhei)";
  }
  TextLayoutResult Lay(const std::string& text, float width, TextAnchor align = TextAnchor::UpperLeft,
                       bool wrap = true, int size = 40) {
    TextSettings s;
    s.fontSize = size;
    s.alignment = align;
    s.wrap = wrap;
    // The box starts at the origin and is 400 high with y pointing up; the alignment test relies
    // on 400 as the top edge and 0 as the bottom.
    s.box = {0, 0, width, 400};
    return LayoutText(font, text, s);
  }
  // Natural width of the text on one line: wrapping is off, so the box width cannot shape the
  // result. Tests add a little to it to build boxes that just fit.
  float Width(const std::string& text, int size = 40) {
    return Lay(text, 1e6f, TextAnchor::UpperLeft, false, size).size.x;
  }
  Font* font = nullptr;
};

TEST_F(TextTest, CaptionsInChineseHaveGlyphsAndFullWidthCharacters) {
  for (const char* caption : {"关卡 1", "加载..", "你"}) {
    for (char32_t c : DecodeUtf8(caption)) {
      EXPECT_TRUE(font->HasGlyph(c)) << "U+" << std::hex << static_cast<unsigned>(c) << " of " << caption;
    }
  }
  for (int size : {20, 40, 100}) {
    // An ideograph should advance by about its font size, and its bitmap should cover over a
    // quarter of that square, for example more than 400 pixels at size 40.
    const Font::Glyph& g = font->GetGlyph(U'关', size);
    EXPECT_NEAR(g.advance, static_cast<float>(size), 1.0f) << "full width at size " << size;
    EXPECT_GT(g.width * g.height, 0.25f * static_cast<float>(size * size)) << "a drawn ideograph at " << size;
  }
  TextLayoutResult r = Lay("关卡 1", 1000);
  ASSERT_EQ(r.glyphs.size(), 4u);
  EXPECT_EQ(r.lineCount(), 1);
  // The space has no quad but still advances the pen, so it counts towards the line's width.
  float expected = 2 * font->GetGlyph(U'关', 40).advance + font->GetGlyph(U' ', 40).advance +
                   font->GetGlyph(U'1', 40).advance;
  EXPECT_NEAR(r.size.x, expected, 1e-3f);
  EXPECT_EQ(r.glyphs[2].page, -1) << "a space has nothing to draw";
  EXPECT_GE(r.glyphs[0].page, 0);
}

TEST_F(TextTest, GlyphPagesShowEachGlyphAtItsPlaceAndGrowWithNewOnes) {
  static int size = 56;  // the font is the process's: a new size gives new glyphs in every repeat
  ++size;
  const Font::Glyph& g = font->GetGlyph(U'卡', size);
  ASSERT_GE(g.page, 0);
  const Texture& page = *font->pages()[static_cast<std::size_t>(g.page)];
  // Read before the second glyph is requested below, so that the later comparison shows that
  // adding it changed the page.
  std::uint64_t version = page.version();
  EXPECT_TRUE(page.onlyInPieces()) << "the page keeps only the glyphs' coverage";
  // The uv is a fraction of the page; multiplying by the page size and rounding recovers the
  // glyph's whole-pixel corner.
  int x0 = static_cast<int>(std::lround(g.uv.x * page.width()));
  int y0 = static_cast<int>(std::lround(g.uv.y * page.height()));
  float covered = 0;
  for (int y = 0; y < static_cast<int>(g.height); ++y) {
    for (int x = 0; x < static_cast<int>(g.width); ++x) {
      Color c = page.GetPixel(x0 + x, y0 + y);
      EXPECT_EQ(c.r + c.g + c.b, 3.0f) << "glyphs are white, shaped by alpha";
      covered += c.a;
    }
  }
  EXPECT_GT(covered, 0.2f * g.width * g.height) << "the ideograph is drawn where its uv says";
  // Samples the column just left of the glyph at half its height, so glyphs need at least one
  // clear pixel between them.
  Color outside = page.GetPixel(x0 - 1, y0 + static_cast<int>(g.height) / 2);
  EXPECT_EQ(outside.a, 0.0f);
  EXPECT_EQ(outside.r, 1.0f) << "the page around the glyphs is clear white";
  const Font::Glyph& next = font->GetGlyph(U'关', size);
  // The new glyph may land on another page, in which case this page's version proves nothing.
  if (next.page == g.page) {
    EXPECT_GT(page.version(), version) << "a new glyph is uploaded with its page";
  }
}

TEST_F(TextTest, WrapsChineseBetweenAnyCharactersAndLatinOnlyAtSpaces) {
  // Measured at 40, the size Lay uses by default. With an advance of 40, the first box is 165
  // wide: four ideographs take 160 and a fifth would need 200, so eight split into 4 + 4.
  float cjk = font->GetGlyph(U'关', 40).advance;
  struct Case {
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"four ideographs a line", "关卡关卡关卡关卡", cjk * 4 + 5, {"关卡关卡", "关卡关卡"}},
      {"three a line", "关卡关卡关卡关卡", cjk * 3 + 5, {"关卡关", "卡关卡", "关卡"}},
      {"words stay whole", "aa bb cc", Width("aa bb") + 1, {"aa bb", "cc"}},
      {"one word a line", "aa bb cc", Width("aa b"), {"aa", "bb", "cc"}},
      {"explicit breaks", "one\ntwo", 1000, {"one", "two"}},
      {"a word longer than the box is cut", "abcdefgh", Width("abcd") + 0.5f, {"abcd", "efgh"}},
      {"Chinese after Latin breaks without a space", "ab关卡", Width("ab关") + 0.5f, {"ab关", "卡"}},
  };
  for (const Case& c : cases) {
    TextLayoutResult r = Lay(c.text, c.width);
    std::vector<std::string> lines = Lines(r);
    for (auto& l : lines) {
      while (!l.empty() && l.back() == ' ') l.pop_back();  // spaces at the wrap point
    }
    EXPECT_EQ(lines, c.lines) << c.name;
    // Checks the widths the layout reports, not the strings trimmed above; the small margin
    // absorbs float rounding.
    for (float w : r.lineWidths) EXPECT_LE(w, c.width + 1e-3f) << c.name;
  }
}

TEST_F(TextTest, AlignmentPlacesLinesInTheBox) {
  const float w = 600;
  struct Case {
    TextAnchor align;
    // Zero means flush left; -1 and -2 are markers for centred and flush right, resolved once the
    // line's width is known.
    float left;  // expected pen start of the line
    bool top, middle;
  } cases[] = {
      {TextAnchor::UpperLeft, 0, true, false},
      {TextAnchor::MiddleCenter, -1, false, true},
      {TextAnchor::LowerRight, -2, false, false},
  };
  float lineWidth = Width("关卡 1");
  Font::Metrics m = font->GetMetrics(40);
  for (const Case& c : cases) {
    TextLayoutResult r = Lay("关卡 1", w, c.align);
    float left = c.left == 0 ? 0 : c.left == -1 ? (w - lineWidth) / 2 : w - lineWidth;
    const Font::Glyph& first = font->GetGlyph(U'关', 40);
    EXPECT_NEAR(r.glyphs[0].quad.x, left + first.left, 1e-3f) << static_cast<int>(c.align);
    // Works back from the drawn quad: its top edge lies first.top above the baseline. Ascender and
    // descender are then added as signed offsets to get the block's edges.
    float baseline = r.glyphs[0].quad.y + r.glyphs[0].quad.height - first.top;
    float blockTop = baseline + m.ascender;
    float blockBottom = baseline + m.descender;
    if (c.top) {
      EXPECT_NEAR(blockTop, 400, 1.0f);
    } else if (c.middle) {
      EXPECT_NEAR((blockTop + blockBottom) / 2, 200, 1.0f);
    } else {
      EXPECT_NEAR(blockBottom, 0, 1.0f);
    }
  }
}

TEST_F(TextTest, TextComponentMeasuresAndTruncatesToItsBox) {
  testing_support::TestWorld world;
  GameObject* root = world.Make("Canvas");
  root->AddComponent<Canvas>();
  GameObject* go = world.Make("Label", root);
  auto* label = go->AddComponent<Text>();
  label->fontSize = 40;
  label->text = "关卡关卡关卡关卡";
  float cjk = font->GetGlyph(U'关', 40).advance;
  RectTransform::Of(*go).SetSizeDelta({cjk * 4 + 2, 60});
  // Preferred width ignores the box and measures all eight ideographs on one line, whereas
  // preferred height wraps at the box's width, giving two lines.
  EXPECT_NEAR(label->preferredWidth(), cjk * 8, 1e-3f);
  Font::Metrics m = font->GetMetrics(40);
  EXPECT_NEAR(label->preferredHeight(), 2 * m.lineHeight, 1e-3f);
  label->lineSpacing = 1.5f;
  // Spacing scales both lines: 2 × 1.5 = 3 line heights.
  EXPECT_NEAR(label->preferredHeight(), 3 * m.lineHeight, 1e-3f);
  label->lineSpacing = 1;
  EXPECT_EQ(label->Layout().lineCount(), 1) << "only one line fits 60 units";
  EXPECT_EQ(label->Layout().glyphs.size(), 4u);
  label->verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(label->Layout().lineCount(), 2);
  // Without wrapping, all eight ideographs share one line, and none is a space, hence eight quads
  // below.
  label->horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(label->Layout().lineCount(), 1);
  UiMesh mesh;
  label->PopulateMesh(mesh);
  EXPECT_EQ(mesh.quads.size(), 8u) << "one quad per drawn glyph";
}

TEST_F(TextTest, BestFitTakesTheLargestSizeThatFitsTheBox) {
  testing_support::TestWorld world;
  GameObject* root = world.Make("Canvas");
  root->AddComponent<Canvas>();
  GameObject* go = world.Make("Label", root);
  auto* label = go->AddComponent<Text>();
  // Overflow turns wrapping off, so a long number can only fit the 150-unit width by shrinking.
  label->horizontalOverflow = HorizontalWrapMode::Overflow;
  label->resizeTextForBestFit = true;
  label->resizeTextMinSize = 12;
  label->resizeTextMaxSize = 44;
  RectTransform::Of(*go).SetSizeDelta({150, 64});
  struct Case {
    const char* text;
    bool atMax;
  };
  for (Case c : {Case{"0", true}, Case{"10,232", true}, Case{"2,099,999,999", false}}) {
    SCOPED_TRACE(c.text);
    label->text = c.text;
    int size = label->layoutFontSize();
    if (c.atMax) {
      EXPECT_EQ(size, 44);
    } else {
      EXPECT_LT(size, 44);
      // Together with the width check below, this pins the result from both sides: the chosen size
      // fits and the next one does not.
      EXPECT_GT(Width(c.text, size + 1), 150.0f) << "one size larger would not fit";
    }
    EXPECT_LE(label->Layout().size.x, 150.0f);
    EXPECT_EQ(label->Layout().lineCount(), 1);
  }
  label->text = "a text far too long for the box at any size allowed";
  EXPECT_EQ(label->layoutFontSize(), 12) << "too long even at the smallest size: the smallest size";
  label->resizeTextForBestFit = false;
  label->fontSize = 30;
  EXPECT_EQ(label->layoutFontSize(), 30);
}

TEST_F(TextTest, BrokenUtf8BecomesReplacementCharacters) {
  std::string bad = "a\xE5\x8A";  // a cut-off three-byte sequence
  // The literal is split before "b" because b is a hex digit and would otherwise be read as part
  // of the \x8A escape.
  std::u32string cps = DecodeUtf8(bad + "b\xFF");
  // Each byte of the cut-off sequence becomes its own U+FFFD, and decoding resumes at the b; 0xFF
  // can never occur in valid UTF-8.
  EXPECT_EQ(cps, (std::u32string{U'a', 0xFFFD, 0xFFFD, U'b', 0xFFFD}));
  EXPECT_EQ(DecodeUtf8("关卡"), std::u32string(U"关卡"));
  EXPECT_EQ(Lay(bad, 500).glyphs.size(), 3u);
}

TEST_F(TextTest, MissingFontFileIsAClearError) {
  auto f = Font::Load("/nonexistent/font.ttf");
  ASSERT_FALSE(f.ok());
  EXPECT_NE(f.error().find("/nonexistent/font.ttf"), std::string::npos) << f.error();
  // A null font gives an empty layout instead of a crash.
  EXPECT_TRUE(LayoutText(nullptr, "关卡", {}).glyphs.empty());
}

TEST(OutlineTest, DrawsFourOffsetCopiesBehindInItsColour) {
  testing_support::TestWorld world;
  Outline outline;
  outline.effectColor = {1, 1, 1, 0.8f};
  outline.effectDistance = {2, 3};
  UiMesh mesh;
  // The rectangle's first corner is at the origin, so each copy's first vertex position is the
  // copy's offset itself.
  mesh.AddRect(nullptr, {0, 0}, {10, 10}, {0, 0}, {1, 1}, Color{1, 0, 0, 0.5f});
  outline.Apply(mesh);
  ASSERT_EQ(mesh.quads.size(), 5u);
  std::vector<Vec2> offsets;
  for (int i = 0; i < 4; ++i) {
    offsets.push_back(mesh.quads[static_cast<std::size_t>(i)].v[0].position);
    // The effect's alpha is multiplied by the graphic's: 0.8 × 0.5 = 0.4.
    EXPECT_EQ(mesh.quads[static_cast<std::size_t>(i)].v[0].color, (Color{1, 1, 1, 0.4f}));
  }
  EXPECT_EQ(offsets, (std::vector<Vec2>{{2, 3}, {2, -3}, {-2, 3}, {-2, -3}}));
  EXPECT_EQ(mesh.quads[4].v[0].color, (Color{1, 0, 0, 0.5f})) << "the glyphs themselves come last, on top";
  outline.useGraphicAlpha = false;
  // A fresh mesh is needed because Apply already added four copies to the first one.
  UiMesh again;
  again.AddRect(nullptr, {0, 0}, {10, 10}, {0, 0}, {1, 1}, Color{1, 0, 0, 0.5f});
  outline.Apply(again);
  EXPECT_FLOAT_EQ(again.quads[0].v[0].color.a, 0.8f);
}

}  // namespace
}  // namespace engine::ui_test
