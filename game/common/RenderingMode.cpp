/*
 * Switches a material between blend setups by using the mode number to pick a row of a constant
 * table and writing that row to the material.
 */
#include "game/common/RenderingMode.h"

#include "engine/render/Material.h"

namespace game {
namespace {

struct ModeSetup {
  const char* renderType;
  float srcBlend;
  float dstBlend;
  float zWrite;
  bool alphaTest;
  bool alphaBlend;
  bool alphaPremultiply;
  int queue;
};

// Indexed by the mode number. Blend numbers: 0 zero, 1 one, 5 source alpha, 10 one minus source alpha.
constexpr ModeSetup kModes[] = {
    {"", 1, 0, 1, false, false, false, -1},
    {"TransparentCutout", 1, 0, 1, true, false, false, 2450},
    {"Transparent", 5, 10, 0, false, true, false, 3000},
    {"Transparent", 1, 10, 0, false, false, true, 3000},
};

void SetKeyword(engine::Material& m, const char* keyword, bool on) {
  if (on) {
    m.EnableKeyword(keyword);
  } else {
    m.DisableKeyword(keyword);
  }
}

}  // namespace

void RenderingModeSwitch::SetRenderingMode(engine::Material& material, RenderingMode blendMode) {
  int mode = static_cast<int>(blendMode);
  material.SetFloat("_Mode", static_cast<float>(mode));
  // Guards the table index: a cast value such as 4 would read past the last row. Blend values,
  // keywords and queue then keep their earlier settings.
  if (mode < 0 || mode >= static_cast<int>(std::size(kModes))) return;
  const ModeSetup& s = kModes[mode];
  material.SetOverrideTag("RenderType", s.renderType);
  material.SetFloat("_SrcBlend", s.srcBlend);
  material.SetFloat("_DstBlend", s.dstBlend);
  material.SetFloat("_ZWrite", s.zWrite);
  // Each keyword is written whether on or off, so none lingers from the previous mode: going from
  // Cutout to Fade turns _ALPHATEST_ON off and _ALPHABLEND_ON on.
  SetKeyword(material, "_ALPHATEST_ON", s.alphaTest);
  SetKeyword(material, "_ALPHABLEND_ON", s.alphaBlend);
  SetKeyword(material, "_ALPHAPREMULTIPLY_ON", s.alphaPremultiply);
  material.SetRenderQueue(s.queue);
}

}  // namespace game
