/*
 * Checks how A/B values pick the level and skin table files, and what loading does with the pick.
 * FixedAb answers from a map and records the keys it is asked for, so a test can see both the
 * chosen name and whether a value was consulted. The loading tests write small tables into a
 * temporary folder, then read them back through TableFolder, including names that are missing, of
 * the wrong class or refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

#include "game/boot/tables/AbValues.h"
#include "game/boot/tables/TableCodec.h"
#include "tests/support/TestWorld.h"
#include "tools/lib/TableWriter.h"

namespace {

using namespace Table;

class FixedAb : public AbValues {
 public:
  using Map = std::map<std::string, std::string>;
  explicit FixedAb(Map values) : values_(std::move(values)) {}
  std::string GetABTestValueByKey(std::string_view key, std::string_view def) const override {
    asked.insert(std::string(key));
    // A key that is missing from the map gives the caller's default, so an empty map shows the
    // built-in choice.
    auto it = values_.find(std::string(key));
    return it == values_.end() ? std::string(def) : it->second;
  }
  // Mutable because the lookup is const; records held and missing keys alike.
  mutable std::set<std::string> asked;

 private:
  std::map<std::string, std::string> values_;
};

struct Choice {
  std::map<std::string, std::string> ab;
  std::string levelFile;
  std::string skinFile;
  // False where the level value contains '100': the skin file then follows Room. 'DeO' has 'O' as
  // its third letter and gives SkinInfoCfg_200, 'OOC' has 'C' and gives SkinInfoCfg_100.
  bool readsSkinCfg;
};

TEST(FileChoice, LevelAndSkinTablesFollowTheAbValues) {
  const Choice cases[] = {
      {{}, "Default.bytes", "Default.bytes", true},
      {{{"LevelCfg", "LevelCfg"}, {"SkinCfg", "SkinInfoCfg"}}, "LevelCfg.bytes", "SkinInfoCfg.bytes", true},
      {{{"LevelCfg", "LevelCfg_100"}, {"Room", "DeO"}, {"SkinCfg", "X"}},
       "LevelCfg_100.bytes",
       "SkinInfoCfg_200.bytes",
       false},
      {{{"LevelCfg", "LevelCfg_100"}, {"Room", "OOC"}}, "LevelCfg_100.bytes", "SkinInfoCfg_100.bytes", false},
      {{{"LevelCfg", "LevelCfg_100"}},
       "LevelCfg_100.bytes",
       "SkinInfoCfg_100.bytes",
       false},  // "Default": 'f'
      {{{"LevelCfg", "A_100_b"}, {"Room", "Oo"}},
       "A_100_b.bytes",
       "SkinInfoCfg_100.bytes",
       false},  // too short
      {{{"LevelCfg", "LevelCfg_10"}, {"Room", "DeO"}, {"SkinCfg", "Skins_B"}},
       "LevelCfg_10.bytes",
       "Skins_B.bytes",
       true},
  };
  for (const Choice& c : cases) {
    FixedAb ab(c.ab);
    SCOPED_TRACE(c.levelFile + " / " + c.skinFile);
    EXPECT_EQ(LevelTableFile(ab), c.levelFile);
    EXPECT_EQ(SkinTableFile(ab), c.skinFile);
    EXPECT_EQ(ab.asked.count("SkinCfg") == 1, c.readsSkinCfg);
  }
}

TEST(FileChoice, LoadBytesReadsTheChosenFile) {
  testing_support::TempDir dir;
  auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // LoadBytes reads it.
    std::ofstream(dir.File(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  };
  SkinInfoCfg s100, s200;
  // The two skin tables differ in model alone, which tells the file that was read.
  s100.model = "from_100";
  s200.model = "from_200";
  write("SkinInfoCfg_100.bytes", EncodeTable(std::vector<SkinInfoCfg>{s100}).value());
  write("SkinInfoCfg_200.bytes", EncodeTable(std::vector<SkinInfoCfg>{s200}).value());
  LevelCfg level;
  level.id = 1;
  write("LevelCfg_100.bytes", EncodeTable(std::vector<LevelCfg>{level}).value());
  TableFolder folder(dir.path());

  FixedAb room({{"LevelCfg", "LevelCfg_100"}, {"Room", "DeO"}});
  auto skins = SkinInfoCfg::LoadBytes(folder, room);
  ASSERT_TRUE(skins) << skins.error();
  EXPECT_EQ(skins.value()[0].model, "from_200");
  EXPECT_EQ(LevelCfg::LoadBytes(folder, room).value()[0].id, 1);
  EXPECT_EQ(
      SkinInfoCfg::LoadBytes(folder, FixedAb(FixedAb::Map{{"LevelCfg", "LevelCfg_100"}})).value()[0].model,
      "from_100");

  // Without a LevelCfg value the level choice is 'Default', which has no '100', so SkinCfg is
  // asked and names Nope.bytes.
  auto missing = SkinInfoCfg::LoadBytes(folder, FixedAb(FixedAb::Map{{"SkinCfg", "Nope"}}));
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("Nope.bytes: cannot read"), std::string::npos) << missing.error();

  // A level table read as a skin table names the file and what it found.
  write("Wrong.bytes", EncodeTable(std::vector<LevelCfg>{level}).value());
  auto wrong = SkinInfoCfg::LoadBytes(folder, FixedAb(FixedAb::Map{{"SkinCfg", "Wrong"}}));
  ASSERT_FALSE(wrong);
  EXPECT_NE(wrong.error().find("Wrong.bytes: byte "), std::string::npos) << wrong.error();
  EXPECT_NE(wrong.error().find("the root is of class 'Table.AllLevelCfg', expected 'Table.AllSkinInfoCfg'"),
            std::string::npos)
      << wrong.error();
}

TEST(FileChoice, RemoteValuesCannotLeaveTheDataFolder) {
  testing_support::TempDir dir;
  dir.Write("inner/x.bytes", "x");
  TableFolder folder(dir.path() + "/inner");
  for (const char* value : {"../x", "/etc/passwd", "a/b", ".hidden", "a\\b", "x\n", ""}) {
    FixedAb ab(FixedAb::Map{{"LevelCfg", value}});
    auto rows = LevelCfg::LoadBytes(folder, ab);
    ASSERT_FALSE(rows) << value;
    // Looks for the refusal itself, since a name let through to an absent file would also fail,
    // with 'cannot read'.
    EXPECT_NE(rows.error().find("refused"), std::string::npos) << rows.error();
  }
  // An empty result means the name is accepted.
  EXPECT_EQ(TableFolder::CheckFileName("LevelCfg_100.bytes"), "");
}

}  // namespace
