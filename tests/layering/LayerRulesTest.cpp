/*
 * Runs the include checker over a fixture tree and compares its complete report with a list
 * written out here. Problems pass through Texts first, so a mismatch prints as readable FILE:LINE:
 * rule lines. The second case uses a root with no game/ folder below it and expects one problem
 * instead of an empty report. The build has to supply the fixture's path as the string macro
 * LAYER_FIXTURE_DIR.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/layering/LayerRules.h"

namespace {

std::vector<std::string> Texts(const std::vector<layering::Problem>& problems) {
  std::vector<std::string> out;
  for (const auto& p : problems) out.push_back(p.Text());
  return out;
}

// The fixture is a small tree with one include breaking each rule beside includes that keep them
// (an earlier folder, a folder's own header, a mode using the modes' shared folder, autoplay reading
// anything, the registration and the services reaching sdk/).
TEST(LayerRules, EachBrokenRuleIsNamedWithItsFileAndLine) {
  // Spelled out by hand rather than joined from kGameFolderOrder, so adding, moving or renaming a
  // folder there means changing this text as well.
  const std::string order =
      "(common, services, profile, boot, effects, level, runner, skins, results, story, "
      "retention, modes/common, modes/<mode>)";
  // The whole vector is compared, so an extra, lost or reordered problem fails. That is how the
  // fixture's permitted includes are checked: they must not show up. Inserting a line above an
  // include in the fixture shifts the number expected here.
  EXPECT_EQ(
      Texts(layering::CheckLayers(LAYER_FIXTURE_DIR)),
      (std::vector<std::string>{
          "engine/core/Node.h:2: includes game/level/Level.h: the engine never includes the game",
          "game/common/Later.h:3: includes game/level/Level.h: game/common may include only folders before "
          "it " +
              order + "; reach game/level through a seam game/common declares and game/level implements",
          "game/level/Ads.cpp:1: includes sdk/ads/Ads.h: only game/services includes sdk/",
          "game/level/Flow.cpp:2: includes game/runner/Runner.h: game/level may include only folders before "
          "it " +
              order + "; reach game/runner through a seam game/level declares and game/runner implements",
          "game/modes/common/Share.h:2: includes game/modes/golf/Golf.h: game/modes/common is shared by "
          "every mode and includes none",
          "game/modes/race/Race.h:2: includes game/modes/golf/Golf.h: game/modes/race includes no other mode",
          "game/runner/Pilot.cpp:1: includes game/autoplay/Pilot.h: game/autoplay is development code the "
          "shipped game never includes",
          "game/stray/Stray.h:2: includes game/common/Good.h: game/stray is not in the folder order " +
              order + " written in tests/layering/LayerRules.h",
      }));
}

TEST(LayerRules, ARootWithoutAGameFolderIsAProblemNotAPass) {
  // The fixture's own sdk/ folder serves as the wrong root.
  const auto problems = layering::CheckLayers(std::string(LAYER_FIXTURE_DIR) + "/sdk");
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].rule.find("no game/ folder"), std::string::npos);
}

}  // namespace
