#pragma once
// A TrueType face through FreeType, with glyphs rasterised on first use onto pages (textures that
// keep only the glyphs' coverage on the CPU and are drawn from it) that the canvas draws from. Metrics are in
// pixels at the requested size.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Result.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class Font : public Asset {
 public:
  struct Glyph {
    float advance = 0;
    /// Bitmap placement relative to the pen on the baseline: left edge and top edge (y up).
    float left = 0, top = 0;
    float width = 0, height = 0;
    int page = -1;  // -1: nothing to draw (a space)
    Rect uv;        // 0..1 in its page
  };
  struct Metrics {
    float ascender = 0;   // above the baseline
    float descender = 0;  // below it (negative)
    float lineHeight = 0;
  };

  ~Font() override;
  /// Opens face `faceIndex` of a font file; the error names the file.
  static Result<std::shared_ptr<Font>> Load(const std::string& path, int faceIndex = 0);
  /// The UI's font: a CJK-capable face from the system fonts (WenQuanYi Micro Hei, face 0).
  /// Null, with an error logged once, when it cannot be opened.
  static std::shared_ptr<Font> Default();
  /// Where Default() looks, in order.
  static const std::vector<std::string>& DefaultPaths();

  const std::string& familyName() const { return family_; }
  Metrics GetMetrics(int pixelSize);
  /// The glyph for a code point at a size (the face's missing-glyph box when it has none).
  const Glyph& GetGlyph(char32_t codePoint, int pixelSize);
  bool HasGlyph(char32_t codePoint) const;
  /// The glyph pages, brought up to date with the glyphs rasterised so far.
  const std::vector<std::shared_ptr<Texture>>& pages();

 private:
  Font() = default;
  void SetSize(int pixelSize);
  void Place(Glyph& g, const unsigned char* bitmap, int w, int h, int pitch);
  struct PlacedGlyph;
  static TexturePieces GlyphPieces(std::shared_ptr<const std::vector<PlacedGlyph>> glyphs);

  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
  std::string family_;
  int currentSize_ = 0;
  std::map<std::uint64_t, Glyph> glyphs_;  // (size << 32) | code point
  /// A glyph's coverage on its page, bottom row first: the page draws itself from these.
  struct PlacedGlyph {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
  };
  std::vector<std::shared_ptr<Texture>> pages_;
  std::vector<std::shared_ptr<std::vector<PlacedGlyph>>> pageGlyphs_;
  int penX_ = 0, penY_ = 0, shelf_ = 0;
};

/// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace engine
