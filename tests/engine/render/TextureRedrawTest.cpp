// A texture that can redraw itself frees its CPU pixels after an upload and reads the same afterwards;
// any edit keeps the pixels for good. A texture made of pieces has no CPU page until it is read.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {
namespace {

// Checks when a texture drops its CPU pixels and how it gets them back. A callback given to the
// texture counts its own calls, so the tests can tell a redraw from a read of kept pixels.
// ReleaseCpuPixels is called by hand in place of an upload, and the next read shows whether the
// pixels were kept or drawn again.
std::vector<std::uint8_t> Gradient(int w, int h) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * 7);
  return px;
}

TEST(TextureRedraw, ReleasedPixelsAreDrawnAgainWhenRead) {
  Texture t(8, 4);
  ASSERT_TRUE(t.SetPixels(Gradient(8, 4)));
  int redraws = 0;
  t.SetRedraw([&] {
    ++redraws;
    return Gradient(8, 4);
  });
  std::uint64_t version = t.version();
  t.ReleaseCpuPixels();
  EXPECT_EQ(redraws, 0);
  EXPECT_EQ(t.version(), version) << "releasing is not a change: no new upload";
  // This read finds no pixels and calls the redraw; the reads after it use the result.
  EXPECT_EQ(t.pixels(), Gradient(8, 4));
  EXPECT_EQ(redraws, 1);
  Color c = t.GetPixel(1, 0);
  // Pixel 1 of row 0 starts at byte 4, where the gradient holds 4 * 7 = 28.
  EXPECT_FLOAT_EQ(c.r, static_cast<std::uint8_t>(4 * 7) / 255.0f);
  EXPECT_EQ(redraws, 1) << "drawn once, then kept until released again";
}

TEST(TextureRedraw, AnEditKeepsThePixels) {
  struct Case {
    const char* what;
    void (*edit)(Texture&);
  };
  const Case cases[] = {
      {"SetPixel",
       [](Texture& t) {
         t.SetPixel(0, 0, Color{1, 0, 0, 1});
       }},
      {"EditPixels", [](Texture& t) { t.EditPixels()[0] = 255; }},
      {"SetPixels", [](Texture& t) { t.SetPixels(std::vector<std::uint8_t>(8 * 4 * 4, 255)); }},
  };
  for (const Case& c : cases) {
    Texture t(8, 4, Color{0, 0, 0, 0});
    int redraws = 0;
    // The redraw would return all zeros, so a lost edit would read as 0 instead of 1 below.
    t.SetRedraw([&] {
      ++redraws;
      return std::vector<std::uint8_t>(8 * 4 * 4, 0);
    });
    c.edit(t);
    t.ReleaseCpuPixels();
    EXPECT_EQ(t.GetPixel(0, 0).r, 1.0f) << c.what << ": the edit survives a release";
    EXPECT_EQ(redraws, 0) << c.what;
  }
}

TEST(TextureRedraw, PixelsOfTheWrongSizeAreRefused) {
  Texture t(4, 4);
  // A 4 x 4 page needs 64 bytes; given 3, the call reports failure and the old page stays whole.
  EXPECT_FALSE(t.SetPixels(std::vector<std::uint8_t>(3)));
  EXPECT_EQ(t.pixels().size(), 4u * 4u * 4u);
}

// All four channels get the same value, so any channel of a pixel tells which piece it came from.
TexturePiece Piece(int x, int y, int w, int h, std::uint8_t value) {
  return {x, y, w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, value)};
}

TEST(TexturePieces, ReadAsAClearPageWithEachPieceInPlace) {
  int draws = 0;
  Texture t(8, 4, [&](const std::function<void(const TexturePiece&)>& sink) {
    ++draws;
    sink(Piece(1, 1, 2, 2, 10));
    sink(Piece(6, 2, 4, 4, 20));   // hangs over the top right corner: clipped
    sink(Piece(-1, 0, 2, 1, 30));  // hangs over the left edge: clipped
    sink(TexturePiece{4, 0, 2, 2, std::vector<std::uint8_t>(3, 99)});  // too few bytes: left out
  });
  EXPECT_TRUE(t.onlyInPieces());
  EXPECT_EQ(draws, 0) << "nothing is drawn before it is needed";
  EXPECT_EQ(t.GetPixel(1, 1).r * 255, 10);
  EXPECT_EQ(t.GetPixel(2, 2).a * 255, 10);
  // The piece spans x 6 to 9 and y 2 to 5; only 6 to 7 and 2 to 3 are on the page.
  EXPECT_EQ(t.GetPixel(7, 3).g * 255, 20);
  // Two wide from x = -1, this piece keeps just its second column, at x = 0.
  EXPECT_EQ(t.GetPixel(0, 0).b * 255, 30);
  EXPECT_EQ(t.GetPixel(3, 3).a, 0) << "outside every piece the page is clear";
  EXPECT_EQ(t.GetPixel(4, 0).r, 0) << "a piece of the wrong size is not read";
  // The first read composed the whole page and the later ones reused it.
  EXPECT_EQ(draws, 1);
  EXPECT_FALSE(t.onlyInPieces());

  t.ReleaseCpuPixels();
  EXPECT_TRUE(t.onlyInPieces()) << "the composed page goes again after an upload";
  int pieces = 0;
  t.ForEachPiece([&](const TexturePiece&) { ++pieces; });
  // Both overhanging pieces are passed on; the one with 3 bytes instead of 16 is not.
  EXPECT_EQ(pieces, 3);
}

TEST(TexturePieces, AnEditKeepsTheEditedPage) {
  Texture t(4, 4, [](const std::function<void(const TexturePiece&)>& sink) { sink(Piece(0, 0, 2, 2, 50)); });
  std::uint64_t version = t.version();
  // The pieces must be composed into a page before the edit, or their pixels would be lost.
  t.SetPixel(3, 3, Color{1, 0, 0, 1});
  EXPECT_GT(t.version(), version);
  t.ReleaseCpuPixels();
  // The edit is not in the pieces, so from now on the page itself has to be kept.
  EXPECT_FALSE(t.onlyInPieces());
  EXPECT_EQ(t.GetPixel(3, 3).r, 1.0f);
  EXPECT_EQ(t.GetPixel(0, 0).r * 255, 50) << "the pieces drawn before the edit stay";
}

}  // namespace
}  // namespace engine
