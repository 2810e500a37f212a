/*
 * Exercises the check of a table folder and the JSON-to-binary builder with real files on disk.
 * The folder tests load the authored sources into a map keyed by file stem, may edit that map,
 * build its entries into a temporary folder and run the check there. Edits happen in JSON, so a
 * broken table must still be one the builder accepts; files that cannot be decoded are written by
 * hand after the build. The builder's own errors and a round trip through the decoder are tested
 * without a folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>

#include "game/boot/tables/TableCodec.h"
#include "tests/support/TestWorld.h"
#include "tools/lib/TableCheck.h"
#include "tools/lib/TableSource.h"
#include "tools/lib/TableWriter.h"

namespace {

using nlohmann::json;

// Keeps the first n rows of a source.
void Keep(json& rows, std::size_t n) {
  while (rows.size() > n) rows.erase(rows.size() - 1);
}

std::string SourceDir() { return std::string(std::getenv("FURRUN_SOURCE_DIR")) + "/content/tables/src"; }

// The stem is the key the breakages use, such as "LevelCfg" for LevelCfg.json. Each entry of the
// folder is parsed, so a stray file that is not JSON throws.
std::map<std::string, json> AuthoredSources() {
  std::map<std::string, json> out;
  for (const auto& entry : std::filesystem::directory_iterator(SourceDir())) {
    std::ifstream in(entry.path());
    out[entry.path().stem().string()] = json::parse(in);
  }
  return out;
}

// Builds every source into `dir`, the way the build does.
void BuildAll(const std::map<std::string, json>& sources, const testing_support::TempDir& dir) {
  for (const auto& [stem, source] : sources) {
    // The part before the first underscore names the type, so "new_man_01" gives "new"; without an
    // underscore, find gives npos and substr keeps the whole stem.
    std::string type = stem.substr(0, stem.find('_'));
    const auto& tables = Table::TableTypeNames();
    // What matches no table type is taken for a fur layout, as the cases that add "Furs" need.
    if (std::find(tables.begin(), tables.end(), type) == tables.end()) type = "FurInfoCfg";
    auto bytes = Table::BuildFromSource(source.dump(), type, stem + ".json");
    // ASSERT_TRUE leaves only this function, which has to return void for it; the failure is
    // recorded and the calling test goes on.
    ASSERT_TRUE(bytes) << bytes.error();
    // Binary mode keeps the bytes as they are, and the temporary stream closes at the end of the
    // statement, so the file is complete before the check reads it.
    std::ofstream(dir.File(stem + ".bytes"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.value().data()),
               static_cast<std::streamsize>(bytes.value().size()));
  }
}

TEST(TableCheck, AuthoredContentPasses) {
  testing_support::TempDir dir;
  BuildAll(AuthoredSources(), dir);
  Table::CheckReport report = Table::CheckTableFolder(dir.path());
  EXPECT_TRUE(report.ok()) << ::testing::PrintToString(report.problems);
  // Without the count, a file the check passed over would go unnoticed.
  EXPECT_EQ(report.checked.size(), AuthoredSources().size());
}

// `apply` gets the whole map, so a case can change rows, add a source or erase one; `problem` is a
// part of the expected line.
struct Breakage {
  std::string label;
  std::function<void(std::map<std::string, json>&)> apply;
  std::string problem;
};
void PrintTo(const Breakage& c, std::ostream* out) { *out << c.label; }

class BrokenContent : public ::testing::TestWithParam<Breakage> {};

TEST_P(BrokenContent, IsReportedWithFileAndRow) {
  auto sources = AuthoredSources();
  GetParam().apply(sources);
  testing_support::TempDir dir;
  BuildAll(sources, dir);
  Table::CheckReport report = Table::CheckTableFolder(dir.path());
  ASSERT_FALSE(report.ok());
  bool found = false;
  // One matching line is enough, because an edit can cause further problems: a shortened or erased
  // table may leave rows elsewhere pointing at nothing.
  for (const std::string& p : report.problems)
    found = found || p.find(GetParam().problem) != std::string::npos;
  EXPECT_TRUE(found) << GetParam().problem << " not in " << ::testing::PrintToString(report.problems);
}

// Labels may hold spaces, which test names may not, so no name function is passed and gtest
// numbers the cases. Rows count from 0 but level ids from 1: row 3 of LevelCfg must have id 4, so
// 9 is reported.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenContent,
    ::testing::Values(
        Breakage{"ten levels", [](auto& s) { Keep(s["LevelCfg"], 10); },
                 "LevelCfg.bytes: has 10 level rows; more than ten are needed"},
        Breakage{"level id", [](auto& s) { s["LevelCfg"][3]["id"] = 9; },
                 "LevelCfg.bytes: row 3 (level 9): id is not its 1-based row position 4"},
        Breakage{"environment row", [](auto& s) { s["LevelCfg"][2]["environment"] = 99; },
                 "environment 99 is not a row of EnvironmentCfg"},
        Breakage{"backdrop position",
                 [](auto& s) {
                   s["LevelCfg"][0]["_scenepos"] = json::array({1, 2});
                 },
                 "has a backdrop but '_scenepos' has fewer than three values"},
        Breakage{"ad point", [](auto& s) { s["LevelCfg"][0]["_adPoints"] = json::array({9}); },
                 "ad point 9 is not a group position"},
        Breakage{"material swaps",
                 [](auto& s) { s["EnvironmentCfg"][1]["replacedestmats"] = "Materials/Only"; },
                 "EnvironmentCfg.bytes: row 1: 'replacesrcmats' and 'replacedestmats' have different counts"},
        Breakage{"five skins", [](auto& s) { Keep(s["SkinInfoCfg"], 5); },
                 "SkinInfoCfg.bytes: has 5 skin rows; rows 0 and 5 are needed"},
        Breakage{"skin id", [](auto& s) { s["SkinInfoCfg"][1]["id"] = 1; },
                 "row 1 (skin 1): id is not its row index + 1"},
        Breakage{"six sign rows", [](auto& s) { Keep(s["SignCfg"], 6); },
                 "SignCfg.bytes: has 6 rows; seven are needed"},
        Breakage{"sign skin", [](auto& s) { s["SignCfg"][6]["id"] = 40; },
                 "row 6: skin 40 is not a row of SkinInfoCfg.bytes"},
        Breakage{"sign kind", [](auto& s) { s["SignCfg"][0]["thing"] = 3; },
                 "'thing' is neither 1 (gold) nor 2 (skin)"},
        Breakage{"story chat row",
                 [](auto& s) {
                   s["StoryCfg"][1]["_group"] = json::array({4, 77});
                 },
                 "StoryCfg.bytes: row 1 (story 2): chat row 77 is not in StoryChatCfg"},
        Breakage{"chat id", [](auto& s) { s["StoryChatCfg"][0]["id"] = 5; },
                 "StoryChatCfg.bytes: row 0: id is not its 1-based row position"},
        Breakage{"skin-room pair", [](auto& s) { s["skinroom"][1]["lv"] = 1; },
                 "skinroom.bytes: row 1: area 1 level 1 appears twice"},
        Breakage{"names", [](auto& s) { Keep(s["Name"], 59); },
                 "Name.bytes: has 59 names; at least sixty are needed"},
        Breakage{"missing environment table", [](auto& s) { s.erase("EnvironmentCfg"); },
                 "no EnvironmentCfg table"},
        Breakage{"fur layout for a skin",
                 [](auto& s) {
                   s["new_man_01"] = json::array({json{{"parent", "Bip001 Spine"}, {"flag", "s"}}});
                 },
                 "SkinInfoCfg.bytes: row 1 (skin 2): no fur layout 'new_woman_01.bytes'"},
        Breakage{"group record after strands",
                 [](auto& s) {
                   // The strand is put first, so the group lands at record 1, the place the
                   // message names.
                   json strand = {{"parent", "Bip001 Spine"}, {"flag", "s"}};
                   json group = {{"parent", "Bip001/bei_1"}, {"flag", "p"}};
                   s["Furs"] = json::array({strand, group});
                 },
                 "Furs.bytes: record 1: a group record follows strand records"},
        Breakage{"rotation",
                 [](auto& s) {
                   // With w at 2 the quaternion's length is at least 2, whatever the other parts
                   // are.
                   s["Furs"] = json::array({json{{"parent", "A"}, {"flag", "s"}, {"rotateW", 2}}});
                 },
                 "Furs.bytes: record 0: rotation is not a unit quaternion"}));

TEST(TableCheck, UndecodableFilesAreProblemsNotCrashes) {
  testing_support::TempDir dir;
  BuildAll(AuthoredSources(), dir);
  // The explicit length is needed: built from the pointer alone, the string would end at its first
  // zero byte. The expected message places the failure at byte 5, with all 5 bytes consumed and 4
  // more asked for.
  dir.Write("Broken.bytes", std::string("\0\1\0\0\0", 5));
  dir.Write("Other.bytes", "");
  std::ofstream(dir.File("Stranger.bytes"), std::ios::binary)
      << std::string("\0\1\0\0\0\xff\xff\xff\xff\1\0\0\0\0\0\0\0", 17)
      << std::string("\x06\1\0\0\0\1x\x0b", 8);
  Table::CheckReport report = Table::CheckTableFolder(dir.path());
  std::string all = ::testing::PrintToString(report.problems);
  EXPECT_NE(all.find("Broken.bytes: byte 5: truncated record: needs 4 bytes, 0 left"), std::string::npos)
      << all;
  EXPECT_NE(all.find("Other.bytes: byte 0: the stream is empty"), std::string::npos) << all;
  EXPECT_NE(all.find("Stranger.bytes: root object of class '' is neither a table nor a fur layout"),
            std::string::npos)
      << all;
  EXPECT_EQ(report.problems.size(), 3u) << all;
}

TEST(TableCheck, LinkLoopsInTheFolderAreProblemsNotCrashes) {
  testing_support::TempDir dir;
  BuildAll(AuthoredSources(), dir);
  // A relative target resolves in the link's own folder, so this link leads to itself. The next
  // two lead to each other but lack the .bytes extension, and the single problem expected below
  // shows that they are passed over.
  std::filesystem::create_symlink("Loop.bytes", dir.File("Loop.bytes"));
  std::filesystem::create_symlink("b", dir.File("a"));
  std::filesystem::create_symlink("a", dir.File("b"));
  Table::CheckReport report = Table::CheckTableFolder(dir.path());
  std::string all = ::testing::PrintToString(report.problems);
  ASSERT_EQ(report.problems.size(), 1u) << all;
  EXPECT_EQ(report.problems[0], dir.File("Loop.bytes") + ": cannot read: Too many levels of symbolic links");
}

TEST(TableSource, BuildErrorsNameTheSourceAndPlace) {
  struct Case {
    const char* source;
    const char* type;
    const char* error;
  };
  // The first source breaks on its second line, where the closing brace stands at column 9 in
  // place of a value. An unknown type is refused even when there are no rows. The last flag is one
  // character of four UTF-8 bytes, outside the basic plane.
  for (const Case& c :
       {Case{"[{\"id\": 1},\n {\"id\": }]", "LevelCfg", "levels.json: line 2, column 9: not valid JSON"},
        Case{"[{\"id\": 1.5}]", "SignCfg", "levels.json: row 0 member 'id' is not an integer"},
        Case{"[]", "Nope", "levels.json: unknown table type 'Nope'"},
        Case{"[{\"flag\": \"ab\"}]", "FurInfoCfg",
             "levels.json: fur record 0 member 'flag' is not exactly one character"},
        Case{"[{\"flag\": \"\xf0\x9f\x98\x80\"}]", "FurInfoCfg",
             "not exactly one character of the basic plane"}}) {
    auto bytes = Table::BuildFromSource(c.source, c.type, "levels.json");
    ASSERT_FALSE(bytes) << c.source;
    EXPECT_NE(bytes.error().find(c.error), std::string::npos) << bytes.error();
  }
  auto furs =
      Table::BuildFromSource(R"([{"parent": "a/b", "flag": "中", "posX": 0.1}])", "FurInfoCfg", "f.json");
  ASSERT_TRUE(furs) << furs.error();
  auto back = Table::DecodeFurLayout(furs.value(), "f.bytes");
  ASSERT_TRUE(back);
  EXPECT_EQ(back.value()[0].flag, u'中');
  // Exact equality holds when the JSON number is narrowed to the nearest float, which 0.1f is too.
  EXPECT_EQ(back.value()[0].posX, 0.1f);
  EXPECT_EQ(back.value()[0].rotateW, 1.0f) << "an omitted member keeps its default";
}

}  // namespace
