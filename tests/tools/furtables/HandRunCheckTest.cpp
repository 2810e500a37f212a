// The content check of the hand run: a scene, its levels and the splat, each fault reported with its file.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestWorld.h"
#include "tools/lib/HandRunCheck.h"

namespace {

// The intact scene: a camera for the follow rig and a game whose maxLevel of 2 matches the two
// level files the test writes.
const char* kScene = R"({"objects": [{"name": "CM vcam1", "components": [{"type": "VirtualCamera"}]},
  {"name": "HandRunGame", "components": [{"type": "HandRunGame", "fields": {"maxLevel": 2}}]}]})";

// Builds an intact level around `strand`, which becomes the child of Band. `extra` lands after
// Finish in the level's child list, so it must start with a comma, as the Spot in the "silent
// spot" case does.
std::string Level(const std::string& strand, const std::string& extra = "") {
  return R"({"name": "level", "children": [{"name": "Shaver", "components": [{"type": "HandPlayer"}]},
    {"name": "Band", "components": [{"type": "HandHair"}], "children": [)" +
         strand + R"(]}, {"name": "Finish", "tag": "Finish"})" + extra + "]}";
}

// The child is what makes this strand pass; the "bare strand" case drops it.
const char* kStrand = R"({"name": "Strand", "children": [{"name": "Piece"}]})";

struct Case {
  const char* what;
  // The path is below content/. When it is empty too, the content stays intact.
  std::string file;  // replaced ("" removes it)
  std::string text;
  // A fragment of the one problem expected, or null when there should be none.
  const char* problem;
};

class HandRunContent : public ::testing::TestWithParam<Case> {};

// Writes a complete content tree, applies the case's single change and runs the check on the
// result, so a reported problem comes from that change alone.
TEST_P(HandRunContent, EachFaultIsNamedWithItsFile) {
  testing_support::TempDir dir;
  dir.Write("content/scenes/HandRunScene.scene", kScene);
  dir.Write("content/Run/Level2/level_1.prefab", Level(kStrand));
  dir.Write("content/Run/Level2/level_2.prefab", Level(kStrand));
  dir.Write("content/Effects/YellowBloodSplatWide.prefab", R"({"name": "splat"})");
  // The check is given a tables folder, and writing an empty file is enough to create it.
  dir.Write("tables/none", "");
  const Case& c = GetParam();
  if (!c.file.empty()) {
    if (c.text.empty()) {
      std::filesystem::remove(dir.File("content/" + c.file));
    } else {
      dir.Write("content/" + c.file, c.text);
    }
  }
  std::vector<std::string> problems = furtables::CheckHandRunContent(dir.File("content"), dir.File("tables"));
  if (!c.problem) {
    EXPECT_TRUE(problems.empty()) << problems.front();
    return;
  }
  // Exactly one problem, so a fault that also sets off follow-on reports fails here. The assertion
  // also returns before front() is called on an empty list.
  ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "none" : problems.front());
  EXPECT_NE(problems.front().find(c.problem), std::string::npos) << problems.front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandRunContent,
    ::testing::Values(
        Case{"intact", "", "", nullptr},
        Case{"missing level", "Run/Level2/level_2.prefab", "", "'Run/Level2/level_2.prefab' not found"},
        Case{"bare strand", "Run/Level2/level_1.prefab", Level(R"({"name": "Strand"})"),
             "level_1.prefab: strand 'level/Band/Strand' has no piece"},
        Case{"no shaver", "Run/Level2/level_2.prefab",
             R"({"name": "level", "children": [{"name": "Band", "components": [{"type": "HandHair"}],
                 "children": [{"name": "S", "children": [{"name": "P"}]}]}, {"name": "F", "tag": "Finish"}]})",
             "level_2.prefab: 0 shavers"},
        Case{"silent spot", "Run/Level2/level_1.prefab",
             Level(kStrand, R"(, {"name": "Spot", "components": [{"type": "AudioSource",
                 "fields": {"clip": "audio/none.sfx.json"}}]})"),
             "'level/Spot' plays 'audio/none.sfx.json', not found"},
        Case{"no rig", "scenes/HandRunScene.scene",
             R"({"objects": [{"name": "G", "components": [{"type": "HandRunGame"}]}]})", "no follow rig"},
        Case{"no splat", "Effects/YellowBloodSplatWide.prefab", "",
             "'Effects/YellowBloodSplatWide.prefab' not found"}),
    [](const auto& info) {
      // Test names cannot hold spaces, so "missing level" becomes "missing_level". The names must
      // also stay distinct within the suite.
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

// The two files only bring the folders into being. With no scene and no table row, the missing
// levels and splat are not reported, unlike in the cases above, where the scene exists.
TEST(HandRunContentCheck, NothingIsCheckedWithoutTheSceneOrARowLeadingThere) {
  testing_support::TempDir dir;
  dir.Write("content/x", "");
  dir.Write("tables/x", "");
  EXPECT_TRUE(furtables::CheckHandRunContent(dir.File("content"), dir.File("tables")).empty());
}

}  // namespace
