/*
 * Rasterises glyphs with FreeType on demand and packs them into texture pages. GetGlyph looks a
 * glyph up by size and code point; on a miss it renders it, and Place finds room on the last page
 * and appends the coverage to a list which that page's texture reads through GlyphPieces. The face
 * holds one size at a time, so SetSize must come before metrics are read or a glyph is loaded.
 * Placed glyphs are not moved here, which keeps cached page numbers and UVs valid.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

#include "engine/core/Utf8.h"
#include "engine/log/Log.h"

namespace engine {

namespace {
constexpr int kPageSize = 512;  // the HUD uses a few hundred glyphs: 1 MB a page, not 4
constexpr int kPad = 1;
FT_Face FaceOf(void* p) { return static_cast<FT_Face>(p); }
}  // namespace

// White glyphs with their coverage as alpha, one at a time: the page itself never exists on the CPU.
TexturePieces Font::GlyphPieces(std::shared_ptr<const std::vector<PlacedGlyph>> glyphs) {
  // The closure shares the list with pageGlyphs_, so each run also delivers glyphs placed since
  // the last one.
  return [glyphs = std::move(glyphs)](const std::function<void(const TexturePiece&)>& sink) {
    TexturePiece piece;
    for (const PlacedGlyph& g : *glyphs) {
      piece = {g.x, g.y, g.width, g.height, std::vector<std::uint8_t>(g.alpha.size() * 4, 255)};
      for (std::size_t i = 0; i < g.alpha.size(); ++i) piece.rgba[i * 4 + 3] = g.alpha[i];
      sink(piece);
    }
  };
}

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    std::size_t n = 0;
    if (DecodeUtf8At(text, i, cp, n)) {
      out.push_back(cp);
      i += n;
    } else {
      out.push_back(0xFFFD);  // one replacement per stray byte, as the log and JSON sanitising do
      ++i;
    }
  }
  return out;
}

// The face goes first: closing the library frees its faces too. Either handle is null when Load
// stopped early.
Font::~Font() {
  if (face_) FT_Done_Face(FaceOf(face_));
  if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

Result<std::shared_ptr<Font>> Font::Load(const std::string& path, int faceIndex) {
  using R = Result<std::shared_ptr<Font>>;
  std::shared_ptr<Font> font(new Font());
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return R::Fail("font '" + path + "': FreeType could not start");
  // Each handle is stored as soon as it exists, so a failing return below releases it through the
  // destructor.
  font->library_ = lib;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, path.c_str(), faceIndex, &face) != 0) {
    return R::Fail("font '" + path + "' face " + std::to_string(faceIndex) + " could not be opened");
  }
  font->face_ = face;
  font->family_ = face->family_name ? face->family_name : "";
  return font;
}

const std::vector<std::string>& Font::DefaultPaths() {
  static const std::vector<std::string> paths = {FURRUN_UI_FONT};
  return paths;
}

std::shared_ptr<Font> Font::Default() {
  // Runs once, and a failure is kept as well: later calls return the same null pointer without
  // trying again or logging.
  static std::shared_ptr<Font> font = [] {
    std::string errors;
    for (const auto& p : DefaultPaths()) {
      auto f = Font::Load(p, 0);
      if (f) return f.value();
      errors += (errors.empty() ? "" : "; ") + f.error();
    }
    Log::Error("UI font: " + errors + " (install fonts-wqy-microhei with scripts/setup)");
    return std::shared_ptr<Font>();
  }();
  return font;
}

void Font::SetSize(int pixelSize) {
  if (currentSize_ == pixelSize) return;
  FT_Set_Pixel_Sizes(FaceOf(face_), 0, static_cast<FT_UInt>(pixelSize));
  currentSize_ = pixelSize;
}

// FreeType gives these in 1/64 pixel, so an ascender of 1216 becomes 19. Sizes below 1 count as 1.
Font::Metrics Font::GetMetrics(int pixelSize) {
  pixelSize = std::max(1, pixelSize);
  SetSize(pixelSize);
  const FT_Size_Metrics& m = FaceOf(face_)->size->metrics;
  return {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
          static_cast<float>(m.height) / 64.0f};
}

bool Font::HasGlyph(char32_t codePoint) const { return FT_Get_Char_Index(FaceOf(face_), codePoint) != 0; }

// Fills a page in rows, left to right, each as tall as its tallest glyph. A first glyph of 20 × 30
// lands at (1, 1) and moves penX_ to 22; when the row is full, the next starts at penY_ 1 + 30 + 1
// = 32.
void Font::Place(Glyph& g, const unsigned char* bitmap, int w, int h, int pitch) {
  // An empty bitmap, such as a space, takes no room on a page; its advance is already set.
  if (w <= 0 || h <= 0) return;
  if (w + 2 * kPad > kPageSize || h + 2 * kPad > kPageSize) return;  // larger than a page: not drawn
  if (pages_.empty() || penX_ + w + kPad > kPageSize) {
    penX_ = kPad;
    penY_ += shelf_ + kPad;
    shelf_ = 0;
  }
  // Only the last page receives glyphs; room left on earlier ones stays unused.
  if (pages_.empty() || penY_ + h + kPad > kPageSize) {
    auto glyphs = std::make_shared<std::vector<PlacedGlyph>>();
    auto page = std::make_shared<Texture>(kPageSize, kPageSize, GlyphPieces(glyphs), Color{1, 1, 1, 0});
    page->SetName(family_ + " glyphs " + std::to_string(pages_.size()));
    page->SetWrapMode(WrapMode::Clamp);
    pages_.push_back(page);
    pageGlyphs_.push_back(glyphs);
    penX_ = kPad;
    penY_ = kPad;
    shelf_ = 0;
  }
  PlacedGlyph placed{penX_, penY_, w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h)};
  // Rows are copied one by one because `pitch`, the step between bitmap rows, can differ from the
  // width.
  for (int row = 0; row < h; ++row) {
    // FreeType rows run top to bottom; texture rows bottom to top.
    std::copy_n(bitmap + row * pitch, w, &placed.alpha[static_cast<std::size_t>(h - 1 - row) * w]);
  }
  pageGlyphs_.back()->push_back(std::move(placed));
  // Comes after the glyph has joined the list, so that a refresh finds it there.
  pages_.back()->PiecesChanged();
  g.page = static_cast<int>(pages_.size()) - 1;
  // UVs are fractions of the page: x 128 and width 64 become 0.25 and 0.125.
  float inv = 1.0f / kPageSize;
  g.uv = {static_cast<float>(penX_) * inv, static_cast<float>(penY_) * inv, static_cast<float>(w) * inv,
          static_cast<float>(h) * inv};
  penX_ += w + kPad;
  shelf_ = std::max(shelf_, h);
}

const std::vector<std::shared_ptr<Texture>>& Font::pages() { return pages_; }

const Font::Glyph& Font::GetGlyph(char32_t codePoint, int pixelSize) {
  pixelSize = std::max(1, pixelSize);
  // Size in the upper 32 bits and code point in the lower, so no two pairs share a key.
  std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codePoint;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  Glyph g;
  SetSize(pixelSize);
  FT_Face face = FaceOf(face_);
  // A code point the font lacks gives index 0, which loads the font's own missing-glyph shape.
  FT_UInt index = FT_Get_Char_Index(face, codePoint);
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0) {
    FT_GlyphSlot slot = face->glyph;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.left = static_cast<float>(slot->bitmap_left);
    g.top = static_cast<float>(slot->bitmap_top);
    g.width = static_cast<float>(slot->bitmap.width);
    g.height = static_cast<float>(slot->bitmap.rows);
    Place(g, slot->bitmap.buffer, static_cast<int>(slot->bitmap.width), static_cast<int>(slot->bitmap.rows),
          slot->bitmap.pitch);
  }
  // Stored even when loading failed, so a bad glyph is not tried again on each call.
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine
