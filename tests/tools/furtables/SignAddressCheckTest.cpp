// The content check of the daily sign-in: the shipped panel, reward layer and table pass; each kind of
// breakage is named with the file and the part.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "tests/support/TestWorld.h"
#include "tools/lib/SignAddressCheck.h"
#include "tools/lib/TableSource.h"

namespace signchecktest {

using nlohmann::json;

// Needs FURRUN_SOURCE_DIR to be set. A file that is absent or malformed makes json::parse throw,
// so the test fails here and not in a later comparison.
json Shipped(const std::string& path) {
  std::ifstream in(std::string(std::getenv("FURRUN_SOURCE_DIR")) + "/content/" + path);
  return json::parse(in);
}

// Removes the first object named `name` below `node`.
bool Remove(json& node, const std::string& name) {
  if (!node.contains("children")) return false;
  json& children = node["children"];
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Each child is compared before its own subtree is searched, so the first match in depth-first
    // order goes; `node` itself is never compared. Returning right after the erase keeps the loop
    // off the shifted array.
    if (children[i].value("name", "") == name) {
      children.erase(i);
      return true;
    }
    if (Remove(children[i], name)) return true;
  }
  return false;
}

// One case: `apply` edits the parsed content in place, or clears `picture` so that no image is
// written; `expected` is a part of the one problem line.
struct SignBreakage {
  std::string label;
  std::function<void(json& panel, json& reward, json& table, bool& picture)> apply;
  std::string expected;  // empty: no problem
};
void PrintTo(const SignBreakage& b, std::ostream* os) { *os << b.label; }

class SignAddresses : public ::testing::TestWithParam<SignBreakage> {};

TEST_P(SignAddresses, AreCheckedAndEachBreakageNamed) {
  json panel = Shipped("UI/SignPanel.prefab"), reward = Shipped("UI/RewardPanel.prefab");
  json table = Shipped("tables/src/SignCfg.json");
  bool picture = true;
  // The edits come before the table is built and the files are written, so the check meets them
  // only on disk.
  GetParam().apply(panel, reward, table, picture);

  testing_support::TempDir dir;
  // A panel set to null is not written at all, which is how a case removes the file.
  if (!panel.is_null()) dir.Write("content/UI/SignPanel.prefab", panel.dump());
  dir.Write("content/UI/RewardPanel.prefab", reward.dump());
  auto bytes = Table::BuildFromSource(table.dump(), "SignCfg", "SignCfg.json");
  ASSERT_TRUE(bytes) << bytes.error();
  dir.Write("built/tables/SignCfg.bytes", std::string(bytes.value().begin(), bytes.value().end()));
  for (const json& row : table) {
    // Rows whose 'thing' is 1 get no picture and must still pass.
    if (picture && row["thing"] != 1)
      dir.Write("built/Textures/" + row["icon"].get<std::string>() + ".png", "png");
  }
  auto problems = Table::CheckSignAddresses(dir.File("content"), dir.File("built/tables"), dir.File("built"));
  if (GetParam().expected.empty()) {
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    return;
  }
  // Exactly one line: a breakage must not draw follow-up problems.
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_NE(problems[0].find(GetParam().expected), std::string::npos) << problems[0];
}

// Labels become test names, so they must be unique and hold only letters, digits and underscores.
// Rows count from 0, so t[6] is the seventh row, reported as day 7. Positions such as
// components[2] follow the order in the shipped prefabs and must move with it.
INSTANTIATE_TEST_SUITE_P(
    SignCheck, SignAddresses,
    ::testing::Values(
        SignBreakage{"shipped", [](json&, json&, json&, bool&) {}, ""},
        SignBreakage{"no_panel", [](json& p, json&, json&, bool&) { p = nullptr; },
                     "UI/SignPanel.prefab: not found"},
        SignBreakage{"cell_without_check_mark",
                     [](json& p, json&, json&, bool&) { Remove(p["children"][0], "ImageOk"); },
                     "the cell 'Frame/RewardNode/RewardCell' has no 'ImageOk'"},
        SignBreakage{"last_day_without_cover",
                     [](json& p, json&, json&, bool&) { Remove(p, "ImageSpecial"); },
                     "the cell 'Frame/RewardCellBig' has no 'ImageSpecial'"},
        SignBreakage{
            "button_moved",
            [](json& p, json&, json&, bool&) { p["components"][2]["fields"]["btnGet"] = "Frame/Gone"; },
            "SignUI.btnGet names no object ('Frame/Gone')"},
        SignBreakage{"reward_layer_without_its_component",
                     [](json&, json& r, json&, bool&) { r["components"].erase(1); },
                     "UI/RewardPanel.prefab: its root has no RewardUI"},
        SignBreakage{"picture_not_drawn", [](json&, json&, json&, bool& picture) { picture = false; },
                     "SignCfg.bytes row 6 (day 7): picture 'Textures/"},
        SignBreakage{"goods_without_icon", [](json&, json&, json& t, bool&) { t[6]["icon"] = ""; },
                     "SignCfg.bytes row 6 (day 7): a goods reward needs an 'icon'"}),
    [](const auto& info) { return info.param.label; });

}  // namespace signchecktest
