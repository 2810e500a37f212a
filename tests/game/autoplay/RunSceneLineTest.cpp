// The run scene pilot's choice of line, as a table: the strands and gates ahead and where to head.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/autoplay/RunScenePilot.h"

namespace {

using game::autoplay::ChooseRunSceneLine;
using game::autoplay::RunSceneSight;

// A patch of strands `w` wide centred on x, from z to z + 3.
std::vector<engine::Vec2> Patch(float x, float z, float w = 1.2f) {
  std::vector<engine::Vec2> out;
  for (float dz = 0; dz <= 3; dz += 0.5f)
    for (float dx = -w / 2; dx <= w / 2 + 1e-3f; dx += 0.3f) out.push_back({x + dx, z + dz});
  return out;
}

struct LineCase {
  std::string name;
  RunSceneSight sight;
  float min, max;  // where the chosen line must lie
};

TEST(RunSceneLine, HeadsForTheStrandsThroughTheWideningGate) {
  auto join = [](std::vector<engine::Vec2> a, const std::vector<engine::Vec2>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const RunSceneSight::Gate wideLeft{-1.5f, 3, 1.45f, 2}, narrowRight{1.5f, 3, 1.45f, 0.5f};
  const std::vector<LineCase> cases = {
      {"nothing ahead: stays", {.x = 0.7f}, 0.6f, 0.8f},
      {"a patch on the right", {.hairs = Patch(1.8f, 4), .x = 0}, 1.4f, 2.2f},
      {"the nearer of two patches", {.hairs = join(Patch(-1.8f, 2), Patch(1.8f, 9)), .x = 0}, -2.2f, -1.4f},
      {"a patch behind the narrowing gate: through the widening one",
       {.hairs = Patch(1.6f, 5), .gates = {wideLeft, narrowRight}, .x = 1},
       -2.5f,
       -0.5f},
      {"a patch off the road is not chased", {.hairs = Patch(4.5f, 3), .x = 0}, -0.1f, 0.1f},
  };
  for (const LineCase& c : cases) {
    float x = ChooseRunSceneLine(c.sight);
    EXPECT_GE(x, c.min) << c.name;
    EXPECT_LE(x, c.max) << c.name;
  }
}

}  // namespace
