/*
 * Creates the hole material with empty slots and evaluates its rectangles on the CPU.
 */
#include "engine/ui/HoleShader.h"

namespace engine {

std::string HoleProperty(const char* prefix, int slot) { return std::string(prefix) + std::to_string(slot); }

std::shared_ptr<Material> CreateHoleMaterial() {
  auto m = std::make_shared<Material>(ShaderKind::UiHole);
  m->SetName(kHoleShaderName);
  for (int k = 1; k <= kHoleSlots; ++k) {
    m->SetVector(HoleProperty("_HoleRect", k), Vec4(0));
    m->SetVector(HoleProperty("_HoleUv", k), Vec4(0));
  }
  return m;
}

float HoleCoverage(const Material& m, Vec2 p) {
  for (int k = 1; k <= kHoleSlots; ++k) {
    Vec4 r = m.GetVector(HoleProperty("_HoleRect", k));
    // A rectangle without width or height is skipped. With (0.2, 0.2, 0.5, 0.5), the point (0.2,
    // 0.3) is cut and (0.5, 0.3) stays.
    if (r.z > r.x && r.w > r.y && p.x >= r.x && p.x < r.z && p.y >= r.y && p.y < r.w) return 0;
  }
  return 1;
}

}  // namespace engine
