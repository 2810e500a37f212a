/*
 * Checks what Common::SetRenderingMode writes to a standard material and what the renderer then
 * makes of it. Each table case is entered from all four modes with the three alpha keywords forced
 * on, then compared twice: the stored properties, tag, keywords and queue first, and the resulting
 * draw state after that. A last test covers a mode number outside the four.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Material.h"
#include "game/common/Common.h"

using engine::BlendFactor;
using engine::Material;
using game::Common;
using game::RenderingMode;

namespace {

struct ModeCase {
  RenderingMode mode;
  const char* renderType;
  // Blend factors and depth writing are floats because the material stores them as float
  // properties; the draw state comparison below turns them back into numbers and a flag.
  float src, dst, zWrite;
  bool alphaTest, alphaBlend, premultiply;
  // -1 means the material sets no queue of its own, so drawing falls back to the shader's default
  // queue.
  int rawQueue;
  int drawQueue;  // what the standard shader then draws in
};

std::ostream& operator<<(std::ostream& os, const ModeCase& c) {
  return os << "mode " << static_cast<int>(c.mode);
}

class RenderingModes : public ::testing::TestWithParam<ModeCase> {};

// Starts from a material set up the opposite way, so every value must be written, not left over.
TEST_P(RenderingModes, ModeSetsTagBlendDepthKeywordsAndQueue) {
  const ModeCase& c = GetParam();
  for (RenderingMode from :
       {RenderingMode::Opaque, RenderingMode::Cutout, RenderingMode::Fade, RenderingMode::Transparent}) {
    Material m(engine::ShaderKind::Standard);
    Common::SetRenderingMode(m, from);
    // No mode leaves all three keywords on, so each has to be switched off explicitly wherever the
    // target mode does not use it.
    m.EnableKeyword("_ALPHATEST_ON");
    m.EnableKeyword("_ALPHABLEND_ON");
    m.EnableKeyword("_ALPHAPREMULTIPLY_ON");
    Common::SetRenderingMode(m, c.mode);
    EXPECT_EQ(m.GetFloat("_Mode"), static_cast<float>(c.mode));
    EXPECT_EQ(m.GetTag("RenderType"), c.renderType);  // an empty override clears the tag
    EXPECT_EQ(m.GetFloat("_SrcBlend"), c.src);
    EXPECT_EQ(m.GetFloat("_DstBlend"), c.dst);
    EXPECT_EQ(m.GetFloat("_ZWrite"), c.zWrite);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), c.alphaTest);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), c.alphaBlend);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), c.premultiply);
    EXPECT_EQ(m.rawRenderQueue(), c.rawQueue);
    // The draw state is derived from the properties just checked, so this catches a value that is
    // stored but not used for drawing.
    engine::DrawState d = m.drawState();
    EXPECT_EQ(d.queue, c.drawQueue);
    EXPECT_EQ(static_cast<int>(d.srcBlend), static_cast<int>(c.src));
    EXPECT_EQ(static_cast<int>(d.dstBlend), static_cast<int>(c.dst));
    EXPECT_EQ(d.zWrite, c.zWrite > 0.5f);
  }
}

// Fade and Transparent share the tag, the queue 3000 and disabled depth writes. They differ in the
// source factor (5 against 1) and in the keyword: alpha blend for Fade, premultiply for
// Transparent.
INSTANTIATE_TEST_SUITE_P(
    Table, RenderingModes,
    ::testing::Values(
        ModeCase{RenderingMode::Opaque, "", 1, 0, 1, false, false, false, -1,
                 engine::ShaderDefaultQueue(engine::ShaderKind::Standard)},
        ModeCase{RenderingMode::Cutout, "TransparentCutout", 1, 0, 1, true, false, false, 2450, 2450},
        ModeCase{RenderingMode::Fade, "Transparent", 5, 10, 0, false, true, false, 3000, 3000},
        ModeCase{RenderingMode::Transparent, "Transparent", 1, 10, 0, false, false, true, 3000, 3000}));

TEST(RenderingModes, OtherModeNumbersOnlySetTheModeValue) {
  Material m(engine::ShaderKind::Standard);
  Common::SetRenderingMode(m, RenderingMode::Fade);
  // 7 is none of the four modes, so everything except _Mode must keep the values Fade wrote just
  // before.
  Common::SetRenderingMode(m, static_cast<RenderingMode>(7));
  EXPECT_EQ(m.GetFloat("_Mode"), 7.0f);
  EXPECT_EQ(m.GetTag("RenderType"), "Transparent");
  EXPECT_EQ(m.GetFloat("_SrcBlend"), 5.0f);
  EXPECT_TRUE(m.IsKeywordEnabled("_ALPHABLEND_ON"));
  EXPECT_EQ(m.rawRenderQueue(), 3000);
}

}  // namespace
