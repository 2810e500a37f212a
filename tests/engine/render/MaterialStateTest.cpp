// How a material's properties, keywords and queue decide the way it draws: the four rendering modes
// the game switches between must give four different draw states, and the queue must order them.
#include <gtest/gtest.h>

#include "engine/render/Material.h"

namespace engine {
namespace {

// The property changes the game's rendering-mode switch makes (mode, tag, blend, z-write, keywords, queue).
struct Mode {
  const char* name;
  int mode;
  const char* tag;
  int src, dst, zwrite;
  bool alphaTest, alphaBlend, premultiply;
  int queue;
  // What the renderer must then do.
  DrawState expected;
};

// Writes every setting a mode controls, whatever the material held before. That is what lets a
// later switch fully replace an earlier one.
void Apply(Material& m, const Mode& mode) {
  m.SetFloat("_Mode", static_cast<float>(mode.mode));
  m.SetOverrideTag("RenderType", mode.tag);
  m.SetInt("_SrcBlend", mode.src);
  m.SetInt("_DstBlend", mode.dst);
  m.SetInt("_ZWrite", mode.zwrite);
  for (auto [kw, on] :
       {std::pair{"_ALPHATEST_ON", mode.alphaTest}, std::pair{"_ALPHABLEND_ON", mode.alphaBlend},
        std::pair{"_ALPHAPREMULTIPLY_ON", mode.premultiply}}) {
    // Keywords that are off must be disabled explicitly. Otherwise going from Cutout to Opaque
    // would leave `_ALPHATEST_ON` set and the opaque material would still test alpha.
    if (on) {
      m.EnableKeyword(kw);
    } else {
      m.DisableKeyword(kw);
    }
  }
  m.SetRenderQueue(mode.queue);
}

// Each row pairs raw settings with the state they must produce. Blend numbers map as 0 to Zero, 1
// to One, 5 to SrcAlpha and 10 to OneMinusSrcAlpha. Opaque sets queue -1, which means the shader's
// own queue, so its expected state holds kQueueGeometry.
const Mode kModes[] = {
    {"Opaque",
     0,
     "",
     1,
     0,
     1,
     false,
     false,
     false,
     -1,
     {kQueueGeometry, BlendFactor::One, BlendFactor::Zero, true, false, 0.5f, false}},
    {"Cutout",
     1,
     "TransparentCutout",
     1,
     0,
     1,
     true,
     false,
     false,
     2450,
     {2450, BlendFactor::One, BlendFactor::Zero, true, true, 0.5f, false}},
    {"Fade",
     2,
     "Transparent",
     5,
     10,
     0,
     false,
     true,
     false,
     3000,
     {3000, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, false, false, 0.5f, false}},
    {"Transparent",
     3,
     "Transparent",
     1,
     10,
     0,
     false,
     false,
     true,
     3000,
     {3000, BlendFactor::One, BlendFactor::OneMinusSrcAlpha, false, false, 0.5f, true}},
};

TEST(MaterialState, EachRenderingModeDrawsItsOwnWay) {
  for (const Mode& mode : kModes) {
    Material m;
    Apply(m, mode);
    EXPECT_EQ(m.drawState(), mode.expected) << mode.name;
    // Opaque has an empty tag, which reads as unset, so the fallback "none" comes back; the other
    // modes return their own tag.
    EXPECT_EQ(m.GetTag("RenderType", "none"), *mode.tag ? mode.tag : "none") << mode.name;
    EXPECT_EQ(m.GetFloat("_Mode"), static_cast<float>(mode.mode));
    // Cutout at 2450 still sorts with the opaque things; both modes at 3000 sort back to front.
    EXPECT_EQ(m.drawState().sortsBackToFront(), mode.queue >= 3000) << mode.name;
    // One and Zero simply overwrite what is behind, so a non-zero destination factor is what marks
    // these modes as blending.
    EXPECT_EQ(m.drawState().blends(), mode.dst != 0) << mode.name;
  }
}

TEST(MaterialState, SwitchingBackRestoresEverything) {
  // Every mode to every other: the result depends only on the last switch.
  for (const Mode& from : kModes) {
    // All 16 pairs are tried, including a mode applied twice, each on a new material so that no
    // earlier pair can affect the result.
    for (const Mode& to : kModes) {
      Material m;
      Apply(m, from);
      Apply(m, to);
      EXPECT_EQ(m.drawState(), to.expected) << from.name << " -> " << to.name;
    }
  }
}

TEST(MaterialState, QueueFallsBackToTheShadersOwn) {
  // `set` is the queue given to the material and `drawn` the one it ends up using.
  struct Case {
    ShaderKind shader;
    int set;
    int drawn;
  };
  for (const Case& c :
       {Case{ShaderKind::Standard, -1, kQueueGeometry}, Case{ShaderKind::Sprite, -1, kQueueTransparent},
        Case{ShaderKind::SkyboxGradient, -1, kQueueBackground}, Case{ShaderKind::Standard, 2450, 2450},
        Case{ShaderKind::Sprite, 1999, 1999}}) {
    Material m(c.shader);
    m.SetRenderQueue(c.set);
    // The raw value stays -1 while renderQueue() resolves it to the shader's queue. An explicit
    // value wins even when it is below the shader's own, as with the sprite set to 1999.
    EXPECT_EQ(m.rawRenderQueue(), c.set);
    EXPECT_EQ(m.renderQueue(), c.drawn) << ShaderName(c.shader) << " set to " << c.set;
  }
}

TEST(MaterialState, SpritesAndRingsBlendByDefaultAndRingsStartFull) {
  EXPECT_TRUE(Material(ShaderKind::Sprite).drawState().blends());
  EXPECT_FALSE(Material(ShaderKind::Sprite).drawState().zWrite);
  EXPECT_FALSE(Material(ShaderKind::Standard).drawState().blends());
  EXPECT_EQ(Material(ShaderKind::Ring).GetFloat("_Angle"), 360.0f);
}

TEST(MaterialState, PropertiesAndCopies) {
  Material m;
  // Reading a property that was never set does not fail but yields a neutral default: zero for
  // this float, white for the colour and a scale of one for the texture.
  EXPECT_FALSE(m.HasProperty("_Glossiness"));
  EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
  EXPECT_EQ(m.GetColor("_EmissionColor"), (Color{1, 1, 1, 1}));
  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vec2(1, 1));
  m.SetInt("_Count", 3);
  EXPECT_EQ(m.GetFloat("_Count"), 3.0f) << "ints read as floats too";
  m.SetVector("_Wind", {1, 2, 3, 4});
  m.SetMainTextureScale({4, 20});
  m.EnableKeyword("_EMISSION");
  m.SetOverrideTag("RenderType", "Opaque");
  m.SetRenderQueue(2100);
  // Cloned only after a number, a vector, a texture scale, a keyword, a tag and the queue have
  // been set, so the checks below show that each kind is carried over.
  auto copy = m.Clone();
  EXPECT_EQ(copy->GetInt("_Count"), 3);
  EXPECT_EQ(copy->GetVector("_Wind"), Vec4(1, 2, 3, 4));
  EXPECT_EQ(copy->mainTextureScale(), Vec2(4, 20));
  EXPECT_TRUE(copy->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(copy->GetTag("RenderType"), "Opaque");
  EXPECT_EQ(copy->renderQueue(), 2100);
  // Changes the copy under the same names, so storage shared with the original would show up in
  // the two checks that follow.
  copy->SetFloat("_Count", 9);
  copy->DisableKeyword("_EMISSION");
  EXPECT_EQ(m.GetInt("_Count"), 3) << "the copy is independent";
  EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
  // Setting an empty string clears the earlier "Opaque" tag, so the lookup returns the caller's
  // fallback.
  m.SetOverrideTag("RenderType", "");
  EXPECT_EQ(m.GetTag("RenderType", "fallback"), "fallback") << "an empty tag is no tag";
}

}  // namespace
}  // namespace engine
