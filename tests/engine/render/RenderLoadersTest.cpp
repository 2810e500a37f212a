// Materials, rule-drawn textures, images and sprites as content files, and how bad files are reported.
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Prefab.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderLoaders.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/DefaultLoaders.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Writes small content files into a temporary folder, loads them through a catalogue with the
// default loaders installed, and compares the resulting objects or error texts. Files refer to
// each other by paths relative to that folder, so a test writes whatever a file depends on before
// loading it. Failures come back as a result holding an error string, which is why tests assert on
// the result before taking its value.
class RenderLoaders : public ::testing::Test {
 protected:
  RenderLoaders() { InstallDefaultLoaders(w.world(), catalogue); }
  // Must stay above catalogue: members are built in declaration order, and the catalogue's
  // initialiser reads this path.
  testing_support::TempDir dir;
  AssetCatalogue catalogue{dir.path()};
  testing_support::TestWorld w;
};

TEST_F(RenderLoaders, MaterialWithEveryKindOfValue) {
  // The material names this texture twice, as main and as detail texture, so it has to exist
  // before the material is loaded.
  dir.Write("t/check.tex",
            R"({"width": 4, "height": 2, "fill": "#FF0000", "checker": {"cell": 1, "color": "#0000FF"},
                              "filter": "Point", "wrap": "Clamp"})");
  dir.Write("m/fancy.mat", R"({
    "shader": "Standard", "color": [0.5, 0.25, 1, 0.75], "mainTexture": "t/check.tex",
    "mainTextureScale": [4, 20], "mainTextureOffset": [0.5, 0],
    "floats": {"_Mode": 2, "_Glossiness": 0.3}, "ints": {"_Stencil": 3},
    "colors": {"_EmissionColor": "#00FF00"}, "vectors": {"_Wind": [1, 2, 3, 4]},
    "textures": {"_DetailTex": "t/check.tex"}, "keywords": ["_ALPHABLEND_ON"],
    "tags": {"RenderType": "Transparent"}, "renderQueue": 3000})");
  auto m = catalogue.LoadAs<Material>("m/fancy.mat");
  // Stops the test here on failure, with the loader's message, before value() is used.
  ASSERT_TRUE(m) << m.error();
  const Material& mat = *m.value();
  EXPECT_EQ(mat.color(), (Color{0.5f, 0.25f, 1, 0.75f}));
  EXPECT_EQ(mat.mainTextureScale(), Vec2(4, 20));
  EXPECT_EQ(mat.mainTextureOffset(), Vec2(0.5f, 0));
  EXPECT_EQ(mat.GetFloat("_Mode"), 2.0f);
  EXPECT_EQ(mat.GetInt("_Stencil"), 3);
  // A six-digit colour has no alpha part and comes out opaque.
  EXPECT_EQ(mat.GetColor("_EmissionColor"), (Color{0, 1, 0, 1}));
  EXPECT_EQ(mat.GetVector("_Wind"), Vec4(1, 2, 3, 4));
  // Pointer comparison: both references to the path must yield one object, not two equal ones.
  EXPECT_EQ(mat.GetTexture("_DetailTex"), mat.mainTexture()) << "the same cached texture";
  EXPECT_TRUE(mat.IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_EQ(mat.GetTag("RenderType"), "Transparent");
  EXPECT_EQ(mat.renderQueue(), 3000);
  const Texture& tex = *mat.mainTexture();
  EXPECT_EQ(tex.width(), 4);
  // With a cell of 1 the colour changes at every pixel: x + y even gives the fill, odd gives the
  // checker colour. So (0,0) is red, (1,0) blue and (1,1) red again.
  EXPECT_EQ(tex.GetPixel(0, 0), (Color{1, 0, 0, 1}));
  EXPECT_EQ(tex.GetPixel(1, 0), (Color{0, 0, 1, 1}));
  EXPECT_EQ(tex.GetPixel(1, 1), (Color{1, 0, 0, 1}));
  EXPECT_EQ(tex.filterMode(), FilterMode::Point);
  EXPECT_EQ(tex.wrapMode(), WrapMode::Clamp);
}

TEST_F(RenderLoaders, BadFilesNameTheFileAndWhatIsWrong) {
  struct Case {
    const char* file;
    const char* text;
    // A fragment that must occur somewhere in the message, so a row can pin down the file and key
    // and leave the rest of the wording open.
    const char* error;
  };
  // Each row is wrong in one way, so the expected error cannot be hidden by another. In g.mat the
  // named texture is never written, and i.mat is cut off in the middle of its JSON.
  const Case cases[] = {
      {"a.mat", R"({"shader": "Glass"})", "a.mat: unknown shader \"Glass\""},
      {"b.mat", R"({"colour": "#fff"})", "b.mat: unknown key \"colour\""},
      {"c.mat", R"({"color": "red"})", "c.mat: \"color\": "},
      {"d.mat", R"({"floats": {"_Mode": "fade"}})", "d.mat: float \"_Mode\": expected a number"},
      {"e.mat", R"({"ints": {"_Stencil": 1.5}})", "e.mat: int \"_Stencil\": expected an integer"},
      {"f.mat", R"({"renderQueue": 9000})", "f.mat: \"renderQueue\" must be an integer from -1 to 5000"},
      {"g.mat", R"({"mainTexture": "missing.tex"})", "g.mat: \"mainTexture\": "},
      {"h.mat", R"({"keywords": "_EMISSION"})", "h.mat: \"keywords\" must be a list of strings"},
      {"i.mat", R"({"shader": "Standard",)", "i.mat"},
      {"a.tex", R"({"width": 0, "height": 4})", "a.tex: \"width\" must be an integer from 1 to 4096"},
      {"b.tex", R"({"height": 4})", "b.tex: missing \"width\""},
      {"c.tex", R"({"width": 2, "height": 2, "checker": {"cell": 0}})",
       "c.tex: \"checker\": \"cell\" must be a positive"},
      {"d.tex", R"({"width": 2, "height": 2, "filter": "Trilinear"})", "d.tex: \"filter\" must be"},
      {"a.sprite", R"({"rect": [0, 0, 1, 1]})", "a.sprite: missing \"texture\""},
      {"b.sprite", R"({"texture": "ok.tex", "rect": [0, 0, 9, 1]})",
       "b.sprite: \"rect\" must lie inside the 2x2 texture"},
      {"c.sprite", R"({"texture": "ok.tex", "pixelsPerUnit": 0})",
       "c.sprite: \"pixelsPerUnit\" must be a positive"},
      {"bad.png", "not an image", "image 'bad.png' cannot be decoded"},
  };
  // A valid texture for the sprite rows, so that they fail on their own keys. At 2x2 it makes the
  // 9 wide rect of b.sprite too large.
  dir.Write("ok.tex", R"({"width": 2, "height": 2})");
  for (const Case& c : cases) {
    dir.Write(c.file, c.text);
    auto loaded = catalogue.LoadSync(c.file);
    // The error is read only once the load is known to have failed.
    ASSERT_FALSE(loaded) << c.file;
    EXPECT_NE(loaded.error().find(c.error), std::string::npos) << c.file << ": " << loaded.error();
  }
}

TEST_F(RenderLoaders, ImagesAndSprites) {
  // A 2 x 2 PNG whose top row is red: images store rows top first, textures bottom first.
  const unsigned char rgba[16] = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  dir.Write("ui/placeholder", "");  // makes the folder
  // The last argument is the row stride: 2 pixels of 4 bytes make 8. The result is 0 on failure.
  ASSERT_TRUE(stbi_write_png(dir.File("ui/pic.png").c_str(), 2, 2, 4, rgba, 8));
  // The rect is x, y, width, height in pixels, here the right-hand column at full height.
  dir.Write("ui/pic.sprite",
            R"({"texture": "ui/pic.png", "rect": [1, 0, 1, 2], "pivot": [0, 1], "pixelsPerUnit": 2})");
  auto sprite = catalogue.LoadAs<Sprite>("ui/pic.sprite");
  ASSERT_TRUE(sprite) << sprite.error();
  const Texture& tex = *sprite.value()->texture();
  // y counts upwards, so the first row of the image is found at y = 1.
  EXPECT_EQ(tex.GetPixel(0, 1), (Color{1, 0, 0, 1})) << "top row";
  EXPECT_EQ(tex.GetPixel(0, 0), (Color{0, 0, 1, 1})) << "bottom row";
  // Pixels divided by the 2x2 texture size: x 1/2, width 1/2, height 2/2.
  EXPECT_EQ(sprite.value()->uvRect(), (Rect{0.5f, 0, 0.5f, 1}));
  // The rect's 1 x 2 pixels at 2 pixels per unit make 0.5 x 1 units.
  EXPECT_EQ(sprite.value()->worldSize(), Vec2(0.5f, 1));
  EXPECT_EQ(sprite.value()->pivot(), Vec2(0, 1));
}

TEST_F(RenderLoaders, RenderersAreAuthoredInPrefabs) {
  dir.Write("m/red.mat", R"({"color": "#FF0000"})");
  dir.Write("m/blue.mat", R"({"color": "#0000FF"})");
  dir.Write("box.prefab", R"({"name": "Box", "components": [
      {"type": "MeshFilter", "fields": {"primitive": "Capsule"}},
      {"type": "MeshRenderer", "fields": {"materials": ["m/red.mat", "m/blue.mat"]}}]})");
  dir.Write("bad.prefab", R"({"name": "Box", "components": [
      {"type": "MeshFilter", "fields": {"primitive": "Teapot"}}]})");
  auto root = catalogue.LoadAs<PrefabAsset>("box.prefab");
  ASSERT_TRUE(root) << root.error();
  // The checks below look at an instance, not the loaded prefab, so they also show that the fields
  // survive instantiation.
  GameObject* box = w->Instantiate(*root.value()->root());
  // The prefab's primitive name resolves to the same shared mesh that code gets from Primitives.
  EXPECT_EQ(box->GetComponent<MeshFilter>()->sharedMesh(), Primitives::Get(PrimitiveType::Capsule));
  auto* r = box->GetComponent<MeshRenderer>();
  // Must be an assertion, since the next line indexes the second material.
  ASSERT_EQ(r->sharedMaterials().size(), 2u);
  EXPECT_EQ(r->sharedMaterials()[1]->color(), (Color{0, 0, 1, 1}));
  // Loading the path again returns the very object the renderer holds, so a change to that
  // material reaches every user of it.
  EXPECT_EQ(r->sharedMaterial(), catalogue.LoadAs<Material>("m/red.mat").value())
      << "shared with the catalogue";
  auto bad = catalogue.LoadSync("bad.prefab");
  ASSERT_FALSE(bad);
  // The message has to give both the field and the rejected value, so an author can find the
  // mistake.
  EXPECT_NE(bad.error().find("primitive"), std::string::npos) << bad.error();
  EXPECT_NE(bad.error().find("Teapot"), std::string::npos) << bad.error();
  // The mesh field exists but cannot be filled from a path; the load must fail with a message that
  // says why.
  dir.Write("mesh.prefab", R"({"name": "Box", "components": [
      {"type": "MeshFilter", "fields": {"mesh": "meshes/box.obj"}}]})");
  auto mesh = catalogue.LoadSync("mesh.prefab");
  ASSERT_FALSE(mesh);
  EXPECT_NE(mesh.error().find("meshes are built by code"), std::string::npos) << mesh.error();
}

}  // namespace
}  // namespace engine
