// The canvas drawn for real in an offscreen GL window: images, a Chinese caption with an outline,
// a clipped list and a hole cut in an overlay, checked on the captured frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/ContentLoader.h"
#include "engine/assets/Prefab.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/HoleShader.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#define UI_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UI_UNDER_ASAN 1
#endif
#endif

namespace engine::ui_test {
namespace {

class DrawPixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef UI_UNDER_ASAN
    GTEST_SKIP() << "the GL driver's own allocations are not ours to check";
#endif
    auto w = Window::Open({540, 960, "ui pixel test", false});
    if (!w.ok()) GTEST_SKIP() << "no GL window here: " << w.error();
    window = std::move(w.value());
  }
  void TearDown() override { Screen::SetSize(540, 960); }

  /// Runs one frame and returns its pixels (bottom row first, like the screen's coordinates).
  std::shared_ptr<Texture> Frame(testing_support::TestWorld& world) {
    testing_support::TempDir dir;
    std::string path = dir.File("frame.png");
    Status result = Status::Fail("not captured");
    world->GetSystem<RenderSystem>()->CaptureFrame(world->time().frameCount + 1, path,
                                                   [&](const Status& s) { result = s; });
    world.Step();
    EXPECT_TRUE(result.ok()) << result.error();
    // UI_FRAME_OUT=path keeps a copy of the frame to look at.
    if (const char* keep = std::getenv("UI_FRAME_OUT"))
      std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto t = Texture::Decode(bytes, path);
    EXPECT_TRUE(t.ok()) << t.error();
    return t.ok() ? t.value() : nullptr;
  }

  std::unique_ptr<Window> window;
};

int CountPixels(const Texture& t, engine::Rect r, bool (*match)(Color)) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
      n += match(t.GetPixel(x, y)) ? 1 : 0;
  }
  return n;
}

TEST_F(DrawPixelTest, CanvasDrawsOverTheFrame) {
  testing_support::TestWorld world;
  GameObject* root = world.Make("Canvas");
  root->AddComponent<Canvas>();  // 540 x 960: scale 0.75
  auto make = [&](const char* name, Vec2 pos, Vec2 size, GameObject* parent, Color c) {
    GameObject* go = world.Make(name, parent ? parent : root);
    RectTransform::Of(*go).SetSizeDelta(size);
    RectTransform::Of(*go).SetAnchoredPosition(pos);
    auto* img = go->AddComponent<Image>();
    img->color = c;
    return img;
  };
  // A red bar filled to a half, from the left: reference x -300..300 at y 400.
  Image* bar = make("Bar", {0, 400}, {600, 60}, nullptr, {1, 0, 0, 1});
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->SetFillAmount(0.5f);
  // A caption in white with a blue outline.
  GameObject* caption = world.Make("Caption", root);
  RectTransform::Of(*caption).SetSizeDelta({600, 160});
  RectTransform::Of(*caption).SetAnchoredPosition({0, 150});
  auto* text = caption->AddComponent<Text>();
  text->text = "关卡 1";
  text->fontSize = 120;
  text->alignment = TextAnchor::MiddleCenter;
  auto* outline = caption->AddComponent<Outline>();
  outline->effectColor = {0, 0, 1, 1};
  outline->effectDistance = {4, 4};
  // A clipped list: the green row sticks out of its 200 x 100 view.
  GameObject* view = world.Make("View", root);
  RectTransform::Of(*view).SetSizeDelta({200, 100});
  RectTransform::Of(*view).SetAnchoredPosition({0, -100});
  view->AddComponent<RectMask2D>();
  make("Row", {0, 0}, {400, 400}, view, {0, 1, 0, 1});
  // A grey overlay over the lower part with a hole in it.
  Image* overlay = make("Overlay", {0, -450}, {720, 300}, nullptr, {0.5f, 0.5f, 0.5f, 1});
  auto hole = CreateHoleMaterial();
  hole->SetVector("_HoleRect1", {0.25f, 0.25f, 0.75f, 0.75f});
  overlay->SetMaterial(hole);

  auto frame = Frame(world);
  ASSERT_NE(frame, nullptr);
  auto red = [](Color c) { return c.r > 0.9f && c.g < 0.1f && c.b < 0.1f; };
  auto green = [](Color c) { return c.g > 0.9f && c.r < 0.1f; };
  auto white = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
  auto blue = [](Color c) { return c.b > 0.9f && c.r < 0.2f && c.g < 0.2f; };
  auto grey = [](Color c) { return std::abs(c.r - 0.5f) < 0.05f && std::abs(c.g - 0.5f) < 0.05f; };
  auto black = [](Color c) { return c.r < 0.05f && c.g < 0.05f && c.b < 0.05f; };
  // Screen = reference × 0.75, centred at (270, 480). Bar: y 480 + 300 ± 22, x 45..270 filled.
  EXPECT_EQ(CountPixels(*frame, {60, 770, 190, 10}, red), 1900) << "the filled half";
  EXPECT_EQ(CountPixels(*frame, {290, 770, 190, 10}, red), 0) << "the empty half";
  // Caption: centred at y 480 + 112; glyphs in white with blue edges.
  engine::Rect captionBox{45, 532, 450, 120};
  EXPECT_GT(CountPixels(*frame, captionBox, white), 800) << "the caption's glyphs";
  EXPECT_GT(CountPixels(*frame, captionBox, blue), 200) << "its outline";
  // The row is clipped to the view: x 195..345, y 367.5..442.5.
  EXPECT_EQ(CountPixels(*frame, {200, 375, 140, 60}, green), 140 * 60);
  EXPECT_EQ(CountPixels(*frame, {200, 450, 140, 20}, green), 0) << "above the view";
  EXPECT_EQ(CountPixels(*frame, {150, 375, 40, 60}, green), 0) << "left of the view";
  // Overlay: x 0..540, y 480 - 337.5 ± 112.5; its hole is the middle half of it.
  EXPECT_EQ(CountPixels(*frame, {10, 40, 100, 40}, grey), 4000) << "outside the hole";
  EXPECT_EQ(CountPixels(*frame, {150, 100, 240, 80}, black), 240 * 80) << "inside the hole";
}

TEST_F(DrawPixelTest, AtlasSpritesDrawWithTheirGeneratedPixels) {
  testing_support::TestWorld world;
  GameObject* root = world.Make("Canvas");
  root->AddComponent<Canvas>();
  auto make = [&](const char* name, Vec2 pos, Vec2 size, GameObject* parent, Color c) {
    GameObject* go = world.Make(name, parent ? parent : root);
    RectTransform::Of(*go).SetSizeDelta(size);
    RectTransform::Of(*go).SetAnchoredPosition(pos);
    auto* img = go->AddComponent<Image>();
    img->color = c;
    return img;
  };
  // Generated art along the top, for a look at the saved frame (not checked here).
  {
    AssetCatalogue catalogue(
        std::string(std::getenv("FURRUN_SOURCE_DIR") ? std::getenv("FURRUN_SOURCE_DIR") : ".") + "/content");
    InstallSpriteAtlasLoader(catalogue);
    if (auto atlas = LoadSpriteAtlas(catalogue, "UI Sprite Atlas"); atlas.ok()) {
      float x = -350, y = 600;
      for (const std::string& name : atlas.value()->spriteNames()) {
        Image* img = make(name.c_str(), {0, 0}, {10, 10}, nullptr, {1, 1, 1, 1});
        img->SetSprite(atlas.value()->GetSprite(name));
        img->SetNativeSize();
        Vec2 size = img->rectTransform().sizeDelta() * 0.6f;
        if (x + size.x > 350) {
          x = -350;
          y -= 70;
        }
        img->rectTransform().SetSizeDelta(size);
        img->rectTransform().SetAnchoredPosition({x + size.x / 2, y});
        x += size.x + 6;
      }
    }
  }
  // One coin at twice its size in the lower half: its face is gold, its surroundings untouched.
  AssetCatalogue catalogue(
      std::string(std::getenv("FURRUN_SOURCE_DIR") ? std::getenv("FURRUN_SOURCE_DIR") : ".") + "/content");
  InstallSpriteAtlasLoader(catalogue);
  auto atlas = LoadSpriteAtlas(catalogue, "UI Sprite Atlas");
  ASSERT_TRUE(atlas.ok()) << atlas.error();
  Image* coin = make("Coin", {0, -300}, {192, 192}, nullptr, {1, 1, 1, 1});
  coin->SetSprite(atlas.value()->GetSprite("ui_dollar"));
  auto frame = Frame(world);
  ASSERT_NE(frame, nullptr);
  // Coin centre on screen: (270, 480 - 225); radius 72 px. The face 30 px left of the centre.
  Color face = frame->GetPixel(240, 255);
  EXPECT_GT(face.r, 0.9f);
  EXPECT_NEAR(face.g, 0.78f, 0.08f);
  EXPECT_LT(face.b, 0.35f);
  EXPECT_EQ(frame->GetPixel(270 - 90, 255), (Color{0, 0, 0, 1})) << "outside the coin";
}

TEST_F(DrawPixelTest, DemoHudDrawsItsCaptionBarAndButton) {
  testing_support::TestWorld world;
  AssetCatalogue catalogue(
      std::string(std::getenv("FURRUN_SOURCE_DIR") ? std::getenv("FURRUN_SOURCE_DIR") : ".") + "/content");
  InstallContentLoaders(world.world(), catalogue);
  InstallSpriteAtlasLoader(catalogue);
  auto prefab = catalogue.LoadAs<PrefabAsset>("ui/demo_hud.prefab");
  ASSERT_TRUE(prefab.ok()) << prefab.error();
  world->Instantiate(*prefab.value()->root());
  auto frame = Frame(world);
  ASSERT_NE(frame, nullptr);
  auto white = [](Color c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; };
  auto pink = [](Color c) { return c.r > 0.9f && c.g < 0.55f && c.b > 0.55f; };
  auto green = [](Color c) { return c.g > 0.7f && c.r < 0.45f && c.b < 0.45f; };
  // Caption: 45..135 px below the top; bar centre 172.5 px below the top, 60% filled from the left.
  EXPECT_GT(CountPixels(*frame, {45, 960 - 135, 450, 90}, white), 500);
  EXPECT_GT(CountPixels(*frame, {90, 960 - 176, 200, 6}, pink), 1000) << "filled part of the bar";
  EXPECT_EQ(CountPixels(*frame, {380, 960 - 176, 60, 6}, pink), 0) << "beyond 60%";
  EXPECT_GT(CountPixels(*frame, {160, 120, 220, 60}, green), 5000) << "the start button";
}

}  // namespace
}  // namespace engine::ui_test
