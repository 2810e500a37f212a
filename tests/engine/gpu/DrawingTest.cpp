// What actually reaches the pixels, drawn by the GL renderer into a small offscreen window (SDL's
// offscreen driver with Mesa's software renderer; no display needed): blend modes, alpha test, ring
// fill, fog and clear modes.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenQuadBatch.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

constexpr int kSize = 64;

class Drawing : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // never pop a window up on a developer's display
    auto opened = Window::Open({kSize, kSize, "test", false});
    if (opened) {
      window_ = opened.value().release();
    } else {
      error_ = opened.error();
    }
  }
  // The window stays open until the process ends: closing it unloads the GL driver, whose own
  // allocations the leak checker would then report as ours.
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no GL here: " << error_;
    GameObject* camObj = w.Make("cam");
    camera = camObj->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    camera->fieldOfView = 60;
  }

  /// A unit quad facing the camera at distance `z`, covering the middle of the view.
  MeshRenderer* Quad(float z, std::shared_ptr<Material> m, float size = 1.0f) {
    GameObject* go = w.Make("quad");
    go->transform().SetPosition({0, 0, z});
    go->transform().SetLocalScale({size, size, 1});
    go->AddComponent<MeshFilter>()->primitive = PrimitiveType::Quad;
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(m));
    return r;
  }
  static std::shared_ptr<Material> Flat(ShaderKind kind, Color c) {
    auto m = std::make_shared<Material>(kind);
    m->SetColor(c);
    return m;
  }
  /// Draws one frame and returns the pixel at (x, y) from the lower left, 0..255 per channel.
  glm::ivec4 Frame(int x = kSize / 2, int y = kSize / 2) {
    w.Step();
    pixels = window_->ReadPixels();
    return At(x, y);
  }
  glm::ivec4 At(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(kSize - 1 - y) * kSize + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

  static inline Window* window_ = nullptr;
  static inline std::string error_;
  testing_support::TestWorld w;
  Camera* camera = nullptr;
  std::vector<std::uint8_t> pixels;
};

void ExpectRgb(glm::ivec4 got, glm::ivec3 want, int tolerance, const std::string& what) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << what << " channel " << i;
}

TEST_F(Drawing, RenderingModesBlendAsTheyShould) {
  struct Case {
    const char* name;
    int src, dst, zwrite;
    const char* keyword;
    int queue;
    glm::ivec3 expected;  // red at alpha 0.5 over a grey quad behind it
  };
  const Case cases[] = {
      {"Opaque", 1, 0, 1, nullptr, -1, {255, 0, 0}},
      {"Fade", 5, 10, 0, "_ALPHABLEND_ON", 3000, {191, 64, 64}},
      {"Transparent", 1, 10, 0, "_ALPHAPREMULTIPLY_ON", 3000, {191, 64, 64}},
      {"Cutout below cutoff", 1, 0, 1, "_ALPHATEST_ON", 2450, {128, 128, 128}},
  };
  Quad(10, Flat(ShaderKind::UnlitColor, {0.5f, 0.5f, 0.5f, 1}), 20);
  for (const Case& c : cases) {
    auto m = Flat(ShaderKind::UnlitColor, {1, 0, 0, 0.5f});
    if (std::string(c.name).starts_with("Cutout")) m->SetFloat("_Cutoff", 0.6f);
    m->SetInt("_SrcBlend", c.src);
    m->SetInt("_DstBlend", c.dst);
    m->SetInt("_ZWrite", c.zwrite);
    if (c.keyword) m->EnableKeyword(c.keyword);
    m->SetRenderQueue(c.queue);
    MeshRenderer* front = Quad(5, m);
    ExpectRgb(Frame(), c.expected, 2, c.name);
    w->DestroyImmediate(&front->gameObject());
  }
}

TEST_F(Drawing, TransparentThingsDrawBackToFrontOverOpaque) {
  auto red = Flat(ShaderKind::UnlitColor, {1, 0, 0, 0.5f});
  auto blue = Flat(ShaderKind::UnlitColor, {0, 0, 1, 0.5f});
  for (auto& m : {red, blue}) {
    m->SetFloat("_SrcBlend", 5);
    m->SetFloat("_DstBlend", 10);
    m->SetFloat("_ZWrite", 0);
    m->SetRenderQueue(3000);
  }
  // Added nearest first: the draw order must still be far (red) then near (blue) over the green wall.
  Quad(4, blue);
  Quad(6, red);
  Quad(20, Flat(ShaderKind::UnlitColor, {0, 1, 0, 1}), 40);
  // ((0,255,0) * .5 + (255,0,0) * .5) * .5 + (0,0,255) * .5
  ExpectRgb(Frame(), {64, 64, 128}, 3, "blue over red over green");
}

TEST_F(Drawing, RingFillsClockwiseFromTheTopByItsAngle) {
  auto tex = std::make_shared<Texture>(8, 8, Color{1, 1, 1, 1});
  GameObject* go = w.Make("ring");
  go->transform().SetPosition({0, 0, 2});
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = std::make_shared<Sprite>(tex, Rect{0, 0, 8, 8}, Vec2{0.5f, 0.5f}, 4.0f);  // 2 x 2 units
  auto ring = std::make_shared<Material>(ShaderKind::Ring);
  sr->SetSharedMaterial(ring);
  struct Case {
    float angle;
    bool topRight, bottomRight, bottomLeft, topLeft;
  };
  const int lo = kSize / 2 - 8, hi = kSize / 2 + 8;
  for (const Case& c : {Case{0, false, false, false, false}, Case{90, true, false, false, false},
                        Case{180, true, true, false, false}, Case{270, true, true, true, false},
                        Case{360, true, true, true, true}}) {
    ring->SetFloat("_Angle", c.angle);
    Frame();
    EXPECT_EQ(At(hi, hi).r > 128, c.topRight) << c.angle;
    EXPECT_EQ(At(hi, lo).r > 128, c.bottomRight) << c.angle;
    EXPECT_EQ(At(lo, lo).r > 128, c.bottomLeft) << c.angle;
    EXPECT_EQ(At(lo, hi).r > 128, c.topLeft) << c.angle;
  }
}

TEST_F(Drawing, SpriteRendererShowsItsSpritesPixels) {
  auto tex = std::make_shared<Texture>(2, 1, Color{1, 0, 0, 1});
  tex->SetPixel(1, 0, Color{0, 0, 1, 1});
  tex->SetFilterMode(FilterMode::Point);
  GameObject* go = w.Make("sprite");
  go->transform().SetPosition({0, 0, 2});
  go->AddComponent<SpriteRenderer>()->sprite = Sprite::Whole(tex, 1.0f);  // 2 x 1 units
  Frame();
  ExpectRgb(At(kSize / 2 - 8, kSize / 2), {255, 0, 0}, 1, "left texel");
  ExpectRgb(At(kSize / 2 + 8, kSize / 2), {0, 0, 255}, 1, "right texel");
}

TEST_F(Drawing, ThousandsOfCopiesDrawWhereTheirMatricesSay) {
  // Many copies of a small mesh take the repeated-mesh path; a nearer batch drawn first makes their
  // matrices start part-way into the frame's instance buffer.
  Quad(2, Flat(ShaderKind::UnlitColor, {0, 1, 0, 1}), 0.05f);
  auto red = Flat(ShaderKind::UnlitColor, {1, 0, 0, 1});
  const float spacing = 1.2f, z = 10;
  auto at = [&](float units) {
    return static_cast<int>(kSize / 2 + units / (std::tan(glm::radians(30.0f)) * z) * kSize / 2);
  };
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col)
      Quad(z, red, 0.5f)->transform().SetPosition({(col - 3.5f) * spacing, (row - 3.5f) * spacing, z});
  }
  Frame();
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      float x = (col - 3.5f) * spacing, y = (row - 3.5f) * spacing;
      std::string where = "copy " + std::to_string(row) + "," + std::to_string(col);
      ExpectRgb(At(at(x), at(y)), {255, 0, 0}, 1, where);
      ExpectRgb(At(at(x + spacing / 2), at(y)), {0, 0, 0}, 1, where + " gap");
    }
  }
  ExpectRgb(At(kSize / 2, kSize / 2), {0, 255, 0}, 1, "the near batch");
}

TEST_F(Drawing, BladesTurnAboutTheirAxisToFaceTheViewer) {
  // A tall thin quad turned edge-on to the camera: hidden unless its material turns it back to face
  // the viewer, one at a time and as many copies in one draw.
  struct Case {
    int copies;
    bool faceViewer;
  };
  for (Case c : {Case{1, false}, Case{1, true}, Case{100, false}, Case{100, true}}) {
    auto m = Flat(ShaderKind::UnlitColor, {1, 0, 0, 1});
    if (c.faceViewer) m->SetFloat("_FaceViewer", 1);
    std::vector<GameObject*> made;
    for (int i = 0; i < c.copies; ++i) {
      MeshRenderer* blade = Quad(10, m);
      blade->transform().SetRotation(math::Euler({0, 90, 0}));
      blade->transform().SetLocalScale({1, 5, 1});
      made.push_back(&blade->gameObject());
    }
    std::string what = std::to_string(c.copies) + (c.faceViewer ? " facing" : " edge-on");
    ExpectRgb(Frame(), c.faceViewer ? glm::ivec3{255, 0, 0} : glm::ivec3{0, 0, 0}, 1, what);
    if (c.faceViewer) {
      // It keeps its axis and its own scale on each side: tall, not wide.
      ExpectRgb(At(kSize / 2, kSize / 2 + 10), {255, 0, 0}, 1, what + " along the axis");
      ExpectRgb(At(kSize / 2 + 6, kSize / 2), {0, 0, 0}, 1, what + " beside it");
    }
    for (GameObject* go : made) w->DestroyImmediate(go);
  }
}

TEST_F(Drawing, LinearFogHidesFarThings) {
  RenderSettings::SetFog(true);
  RenderSettings::SetFogColor({0, 0, 1, 1});
  RenderSettings::SetFogStartDistance(10);
  RenderSettings::SetFogEndDistance(30);
  struct Case {
    float distance;
    glm::ivec3 expected;
  };
  for (const Case& c : {Case{5, {255, 0, 0}}, Case{20, {128, 0, 128}}, Case{40, {0, 0, 255}}}) {
    MeshRenderer* q = Quad(c.distance, Flat(ShaderKind::UnlitColor, {1, 0, 0, 1}), c.distance);
    ExpectRgb(Frame(), c.expected, 3, "at " + std::to_string(c.distance));
    w->DestroyImmediate(&q->gameObject());
  }
}

TEST_F(Drawing, ClearModes) {
  auto sky = std::make_shared<Material>(ShaderKind::SkyboxGradient);
  sky->SetColor("_SkyColor", {0, 0, 1, 1});
  sky->SetColor("_HorizonColor", {0, 1, 0, 1});
  sky->SetColor("_GroundColor", {1, 0, 0, 1});
  RenderSettings::SetSkybox(sky);
  camera->clearFlags = CameraClearFlags::Skybox;
  Frame();
  EXPECT_GT(At(kSize / 2, kSize - 2).b, 150) << "sky above";
  EXPECT_GT(At(kSize / 2, kSize / 2).g, 200) << "horizon straight ahead";
  EXPECT_GT(At(kSize / 2, 1).r, 150) << "ground below";
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = {1, 1, 0, 1};
  ExpectRgb(Frame(), {255, 255, 0}, 1, "solid colour");
  // Clearing nothing or only depth keeps the last frame's colour (the swap may leave either buffer, so
  // draw the same colour twice first).
  Frame();
  for (CameraClearFlags keep : {CameraClearFlags::Depth, CameraClearFlags::Nothing}) {
    camera->clearFlags = keep;
    camera->backgroundColor = {0, 0, 0, 1};
    ExpectRgb(Frame(), {255, 255, 0}, 1, "kept");
  }
}

TEST_F(Drawing, ScreenshotIsWrittenAtTheAskedFrame) {
  testing_support::TempDir dir;
  camera->backgroundColor = {0, 0, 1, 1};
  std::vector<std::pair<int, bool>> calls;
  int target = w->time().frameCount + 3;
  w->GetSystem<RenderSystem>()->CaptureFrame(target, dir.File("shot.png"), [&](const Status& s) {
    calls.push_back({w->time().frameCount, s.ok()});
  });
  w.Step(5);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, target);
  EXPECT_TRUE(calls[0].second);
  EXPECT_TRUE(std::filesystem::exists(dir.File("shot.png")));
}

// Reads one mip level of a GL texture back, RGBA8, bottom row first.
std::vector<std::uint8_t> ReadLevel(unsigned name, int level, int w, int h) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(std::max(1, w >> level)) * std::max(1, h >> level) *
                               4);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  return px;
}

TEST_F(Drawing, APageOfPiecesUploadsAsTheWholePageWouldWithItsMipmaps) {
  // An odd-sized page (as atlas pages are) with pieces over its edges and clear gaps between them.
  const int pw = 37, ph = 22;
  TexturePieces pieces = [](const std::function<void(const TexturePiece&)>& sink) {
    const int rects[][4] = {{0, 0, 9, 7}, {11, 3, 20, 15}, {30, 15, 12, 12}, {-3, 18, 6, 6}};
    std::uint8_t v = 1;
    for (const auto& r : rects) {
      TexturePiece p{r[0], r[1], r[2], r[3],
                     std::vector<std::uint8_t>(static_cast<std::size_t>(r[2]) * r[3] * 4)};
      for (auto& b : p.rgba) b = v += 37;
      sink(p);
    }
  };
  Texture inPieces(pw, ph, pieces);
  Texture whole(pw, ph, Texture(pw, ph, pieces).pixels());
  unsigned a = Graphics::TextureName(inPieces);
  unsigned b = Graphics::TextureName(whole);
  ASSERT_NE(a, 0u);
  EXPECT_TRUE(inPieces.onlyInPieces()) << "no CPU page was made for the upload";
  for (int level : {0, 1, 3, 5}) {
    EXPECT_EQ(ReadLevel(a, level, pw, ph), ReadLevel(b, level, pw, ph)) << "mip level " << level;
  }
  EXPECT_EQ(ReadLevel(a, 0, pw, ph), Texture(pw, ph, pieces).pixels()) << "what the CPU would compose";
  // A changed page uploads again into the same storage.
  whole.SetPixel(0, 0, Color{1, 0, 0, 1});
  EXPECT_EQ(Graphics::TextureName(whole), b);
  EXPECT_EQ(ReadLevel(b, 0, pw, ph)[0], 255);
}

}  // namespace
}  // namespace engine
