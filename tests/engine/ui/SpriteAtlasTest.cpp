// Atlases drawn from recipes, sprites by name, and the errors for names that are not there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteGenerator.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

// Uses the source folder from the environment, or the working directory when the variable is not
// set.
std::string ContentRoot() {
  const char* src = std::getenv("FURRUN_SOURCE_DIR");
  return std::string(src ? src : ".") + "/content";
}

// Reads one pixel from tightly packed rows of four bytes, red, green, blue, alpha, scaled to 0..1.
// The cast widens the index arithmetic before the multiplication. There is no range check, so x
// must stay below w and y below the height. For w = 64, pixel (0, 63) starts at byte 63 * 64 * 4 =
// 16128.
Color PixelAt(const std::vector<std::uint8_t>& px, int w, int x, int y) {
  const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

TEST(SpriteAtlasTest, TheGameAtlasLoadsByNameWithItsSprites) {
  AssetCatalogue catalogue(ContentRoot());
  InstallSpriteAtlasLoader(catalogue);
  auto atlas = LoadSpriteAtlas(catalogue, "UI Sprite Atlas");
  ASSERT_TRUE(atlas.ok()) << atlas.error();
  EXPECT_EQ(atlas.value()->name(), "UI Sprite Atlas");
  // The names are written out here, so renaming or dropping one of these sprites in the atlas
  // recipe fails this test.
  for (const char* name : {"ui_dollar", "btn_normal", "btn_select", "finger", "bar_fill", "panel"}) {
    auto s = atlas.value()->Find(name);
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ(s.value()->name(), name);
    // Compares texture pointers, with "white" as the common yardstick: equal pixels in two
    // separate textures would not pass.
    EXPECT_EQ(s.value()->texture(), atlas.value()->Find("white").value()->texture()) << "one shared texture";
  }
  auto coin = atlas.value()->Find("ui_dollar").value();
  EXPECT_EQ(coin->rect().width, 96);
  // The same atlas again is the cached one.
  EXPECT_EQ(LoadSpriteAtlas(catalogue, "UI Sprite Atlas").value(), atlas.value());
}

TEST(SpriteAtlasTest, TheGameAtlasPageIsTightAndNoSpritesOverlap) {
  AssetCatalogue catalogue(ContentRoot());
  InstallSpriteAtlasLoader(catalogue);
  auto atlas = LoadSpriteAtlas(catalogue, "UI Sprite Atlas").value();
  // A reference into the atlas, which therefore has to stay alive for the rest of the test.
  const Texture& page = *atlas->Find("white").value()->texture();
  std::vector<Rect> rects;
  double used = 0;
  for (const auto& name : atlas->spriteNames()) {
    Rect r = atlas->Find(name).value()->rect();
    EXPECT_GE(r.x, 0) << name;
    EXPECT_GE(r.y, 0) << name;
    EXPECT_LE(r.x + r.width, page.width()) << name;
    EXPECT_LE(r.y + r.height, page.height()) << name;
    // Each sprite is compared with those collected before it, so every pair is tested once and no
    // sprite is compared with itself.
    for (const Rect& o : rects) {
      // Two rectangles are apart if they are separated along at least one axis. The <= lets
      // neighbours share an edge without counting as overlapping.
      bool apart =
          r.x + r.width <= o.x || o.x + o.width <= r.x || r.y + r.height <= o.y || o.y + o.height <= r.y;
      EXPECT_TRUE(apart) << name << " overlaps another sprite";
    }
    rects.push_back(r);
    used += static_cast<double>(r.width) * r.height;
  }
  // The driver keeps the whole page with its mip levels: empty parts of it cost megabytes.
  double area = static_cast<double>(page.width()) * page.height();
  // A limit of 1.3 times the used area means sprites must fill more than about 77 percent of the
  // page. Padding between them counts as empty here.
  EXPECT_LT(area, used * 1.3) << page.width() << " x " << page.height() << " for " << used
                              << " pixels of sprites";
  // A multiple of 16 can be halved four times without a remainder.
  EXPECT_EQ(page.width() % 16, 0) << "sides halve exactly through the first mip levels";
  EXPECT_EQ(page.height() % 16, 0);
}

TEST(SpriteAtlasTest, UnknownNamesGiveErrorsThatSayWhatIsMissing) {
  AssetCatalogue catalogue(ContentRoot());
  InstallSpriteAtlasLoader(catalogue);
  // The message must hold both the name that was asked for and the path derived from it, so a
  // wrong name and a misplaced file can be told apart.
  auto noAtlas = LoadSpriteAtlas(catalogue, "Icon Atlas");
  ASSERT_FALSE(noAtlas.ok());
  EXPECT_NE(noAtlas.error().find("no sprite atlas named 'Icon Atlas'"), std::string::npos) << noAtlas.error();
  EXPECT_NE(noAtlas.error().find("'ui/Icon Atlas.spriteatlas'"), std::string::npos) << noAtlas.error();
  auto atlas = LoadSpriteAtlas(catalogue, "UI Sprite Atlas").value();
  auto missing = atlas->Find("ui_diamond");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("'UI Sprite Atlas' has no sprite named 'ui_diamond'"), std::string::npos)
      << missing.error();
  EXPECT_NE(missing.error().find("ui_dollar"), std::string::npos) << "lists what it does have";
  // The capture has to exist before GetSprite runs. Find hands its error back to the caller,
  // whereas GetSprite returns null and reports the missing name only in the log.
  testing_support::LogCapture log;
  EXPECT_EQ(atlas->GetSprite("ui_diamond"), nullptr);
  EXPECT_TRUE(log.HasError("ui_diamond"));
}

TEST(SpriteAtlasTest, BrokenRecipesAreRefusedWithTheirPlace) {
  struct Case {
    const char* name;
    const char* json;
    // A fragment the message must contain, not the whole message, so the wording around it may
    // change. Where a sprite is at fault, several fragments include its index and name.
    const char* error;
  } cases[] = {
      {"not json", "{", "not a JSON object"},
      {"no sprite list", R"({"name": "A"})", "needs a \"sprites\" list"},
      {"unknown shape", R"({"sprites": [{"name": "x", "shape": "blob", "size": [8, 8]}]})",
       "sprite 0 ('x'): unknown shape \"blob\""},
      {"no size", R"({"sprites": [{"name": "x", "shape": "circle"}]})", "\"size\" must be [width, height]"},
      {"size out of range", R"({"sprites": [{"name": "x", "shape": "circle", "size": [0, 8]}]})",
       "out of range"},
      {"name twice", R"({"sprites": [{"name": "x", "size": [8, 8]}, {"name": "x", "size": [8, 8]}]})",
       "sprite 1 ('x'): the name is used twice"},
      {"bad colour", R"({"sprites": [{"name": "x", "size": [8, 8], "color": "pink"}]})", "\"color\""},
      {"no name", R"({"sprites": [{"size": [8, 8]}]})", "sprite 0: needs a \"name\""},
  };
  testing_support::TempDir dir;
  AssetCatalogue catalogue(dir.path());
  InstallSpriteAtlasLoader(catalogue);
  int i = 0;
  for (const Case& c : cases) {
    // Each recipe gets a file name of its own, so no result can come from a file that the
    // catalogue has loaded before. The name is also what the last check looks for in the message.
    std::string file = "bad" + std::to_string(i++) + ".spriteatlas";
    dir.Write(file, c.json);
    auto r = catalogue.LoadAs<SpriteAtlas>(file);
    // Stops before error() is read from a result that succeeded.
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_NE(r.error().find(c.error), std::string::npos) << c.name << ": " << r.error();
    EXPECT_NE(r.error().find(file), std::string::npos) << c.name << " names the file: " << r.error();
  }
}

TEST(SpriteGeneratorTest, ShapesCoverTheirInsideAndLeaveTheirCornersClear) {
  // Goes through the generator's own list of names, so a newly added shape is tested as well. A
  // new shape that fills its whole box must be added to the exception below.
  for (const std::string& shape : SpriteGenerator::ShapeNames()) {
    ShapeSpec s;
    s.shape = shape;
    s.width = s.height = 64;
    s.color = {1, 0.5f, 0, 1};
    auto px = SpriteGenerator::Draw(s);
    ASSERT_TRUE(px.ok()) << shape;
    ASSERT_EQ(px.value().size(), 64u * 64u * 4u);
    int covered = 0;
    // Starts at byte 3, the first alpha value, and moves on by one pixel of four bytes. A pixel
    // counts as covered when its alpha is above 128, which leaves out faint edge pixels.
    for (std::size_t k = 3; k < px.value().size(); k += 4) covered += px.value()[k] > 128 ? 1 : 0;
    // Integer division makes the limit 81 of the 4096 pixels, low enough for thin shapes but not
    // for an empty picture.
    EXPECT_GT(covered, 64 * 64 / 50) << shape << " draws something";
    bool fillsBox = shape == "rect" || shape == "gradient";
    if (!fillsBox) {
      // The last row is the top of the picture, so the rows run from the bottom up.
      EXPECT_LT(PixelAt(px.value(), 64, 0, 63).a, 0.05f) << shape << ": the upper-left corner is clear";
    }
  }
  ShapeSpec coin;
  coin.shape = "coin";
  coin.width = coin.height = 96;
  coin.color = {1, 0.78f, 0.24f, 1};
  auto px = SpriteGenerator::Draw(coin).value();
  // A point 20 pixels left of the centre of the 96-pixel coin, away from both its middle and its
  // rim.
  Color ringSide = PixelAt(px, 96, 48 - 20, 48);
  EXPECT_NEAR(ringSide.a, 1, 0.01f);
  EXPECT_NEAR(ringSide.r, 1, 0.05f) << "the face has the coin colour";
}

class NativeSizeTest : public UiFixture {};

TEST_F(NativeSizeTest, SetNativeSizeUsesTheSpritePixelsAndCollapsesStretchedAnchors) {
  AssetCatalogue catalogue(ContentRoot());
  InstallSpriteAtlasLoader(catalogue);
  auto atlas = LoadSpriteAtlas(catalogue, "UI Sprite Atlas").value();
  Image* img = MakeImage("Coin", {0, 0}, {10, 10});
  // Stretched anchors are the hard case: the size delta is added to the anchor span, so setting it
  // to the sprite's pixels without collapsing the anchors would make the image too large by 0.6 of
  // the parent.
  img->rectTransform().SetAnchors({0.2f, 0.2f}, {0.8f, 0.8f});
  img->SetSprite(atlas->GetSprite("btn_normal"));
  // Collapses the upper anchor onto the lower one at (0.2, 0.2), after which the size is exactly
  // the sprite's 160 x 72 pixels.
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform().anchorMax(), Vec2(0.2f, 0.2f));
  EXPECT_EQ(img->rectTransform().size(), Vec2(160, 72));
  EXPECT_EQ(img->mainTexture(), atlas->GetSprite("btn_normal")->texture().get());
  UiMesh mesh;
  img->PopulateMesh(mesh);
  ASSERT_EQ(mesh.quads.size(), 1u);
  // Corners 0 and 2 are the lower left and upper right, so they must carry the two ends of the
  // sprite's own uv rectangle, not those of the whole page.
  engine::Rect uv = atlas->GetSprite("btn_normal")->uvRect();
  EXPECT_EQ(mesh.quads[0].v[0].uv, uv.min());
  EXPECT_EQ(mesh.quads[0].v[2].uv, uv.max());
}

}  // namespace
}  // namespace engine::ui_test
