// A texture that can redraw itself frees its CPU pixels after an upload and reads the same afterwards;
// any edit keeps the pixels for good.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Texture.h"

namespace engine {
namespace {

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
  EXPECT_EQ(t.pixels(), Gradient(8, 4));
  EXPECT_EQ(redraws, 1);
  Color c = t.GetPixel(1, 0);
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
  EXPECT_FALSE(t.SetPixels(std::vector<std::uint8_t>(3)));
  EXPECT_EQ(t.pixels().size(), 4u * 4u * 4u);
}

}  // namespace
}  // namespace engine
