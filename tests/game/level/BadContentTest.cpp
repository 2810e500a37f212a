// Damaged content in the main scene: every case either plays on with a sound fallback and one located
// error line, or stops the run with that error. None leaves a level that can never be finished.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "game/boot/GMSettings.h"
#include "game/boot/tables/LevelCfg.h"
#include "game/level/Level.h"
#include "tests/game/level/LevelFixture.h"
#include "tools/lib/TableWriter.h"

namespace {

using testing_support::LogCapture;

// Plays means a level stands ready for its first touch, perhaps row 1 in place of the broken one.
// Stops means the world holds a stop error and no run can begin.
enum class Outcome { Plays, Stops };

// Declared ahead because the two types need each other: a case's function takes the fixture, and
// the fixture is parameterised by the case.
class BadContentTest;

// One kind of damage and what must come of it. The name also becomes part of the test's name, so
// two cases must not have names that differ only in punctuation.
struct Case {
  const char* name;
  // Applies the damage to the scratch content before the main scene starts. It gets the fixture so
  // that it can use its file helpers.
  std::function<void(BadContentTest&)> make;
  const char* error;  // a fragment of the one located line
  Outcome outcome;
  int row = 1;  // the row played; 0 for a whole-level template's own Level
};

// Found by the test framework through argument lookup. Without it a failing case would be printed
// as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Gives the cases their tools for damaging content: editing one prefab node, replacing level rows,
// forcing a row to be played and cutting files short. All of them work on the scratch folder, so
// the source content is only read.
class BadContentTest : public leveltest::LevelFixture, public ::testing::WithParamInterface<Case> {
 public:
  /// A path below the scratch content folder.
  std::string At(const std::string& path) const { return root + "/" + path; }
  using LevelFixture::Write;
  std::string Read(const std::string& path) { return testing_support::ReadBytes(root + "/" + path); }
  nlohmann::json ReadJson(const std::string& path) { return nlohmann::json::parse(Read(path)); }
  void WriteJson(const std::string& path, const nlohmann::json& j) { Write(path, j.dump(1)); }

  /// Rewrites one prefab's child named `name` (first found, depth-first).
  void EditChild(const std::string& path, const std::string& name,
                 const std::function<void(nlohmann::json&)>& f) {
    nlohmann::json j = ReadJson(path);
    // Tests a node before its children, so the root can match too, and stops at the first hit. It
    // is a std::function because a lambda held in auto could not call itself by name.
    std::function<bool(nlohmann::json&)> walk = [&](nlohmann::json& n) {
      if (n.value("name", std::string()) == name) {
        f(n);
        return true;
      }
      if (n.contains("children")) {
        for (auto& c : n["children"])
          if (walk(c)) return true;
      }
      return false;
    };
    // A name that is not found ends this helper before anything is written. The edit would
    // otherwise silently do nothing and the case would run on intact content.
    ASSERT_TRUE(walk(j)) << path << " has no " << name;
    WriteJson(path, j);
  }

  /// The shipped level table with row `id`'s groups (or template, with `isauto` 0) replaced; edits
  /// add up.
  void SetRow(int id, const std::string& level, int isauto = 1) {
    // The source rows are read on the first call only. Later calls change the same copy, which is
    // how a case can alter rows 1 and 3 together.
    if (rows_.empty()) {
      std::ifstream in(std::string(std::getenv("FURRUN_SOURCE_DIR")) + "/content/tables/src/LevelCfg.json");
      auto rows = Table::RowsFromJson<Table::LevelCfg>(nlohmann::json::parse(in));
      ASSERT_TRUE(rows.ok()) << rows.error();
      rows_ = rows.value();
    }
    // Ids count from 1 and sit in order, so row 3 is at index 2. An id outside the table throws
    // here instead of writing past it.
    rows_.at(static_cast<std::size_t>(id - 1)).level = level;
    rows_.at(static_cast<std::size_t>(id - 1)).isauto = isauto;
    auto bytes = Table::EncodeTable(rows_);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    // The whole table is written again, with every row that was not edited still in it.
    testing_support::WriteBytes(At("tables/LevelCfg.bytes"),
                                std::string(bytes.value().begin(), bytes.value().end()));
  }
  void SetRow1(const std::string& level, int isauto = 1) { SetRow(1, level, isauto); }
  /// Every level the controller builds is row `id`.
  void PlayRow(int id) {
    std::string settings = Read("resources/GMSettings.asset.json");
    // The setting is matched as text, so its spacing must be exactly this. The assertion catches a
    // change in how the settings are written.
    auto at = settings.find("\"loadLevel\": -1");
    ASSERT_NE(at, std::string::npos);
    // 15 is the length of the text searched for, from its opening quote through -1.
    settings.replace(at, 15, "\"loadLevel\": " + std::to_string(id));
    Write("resources/GMSettings.asset.json", settings);
    // Drops settings that were already read, so that the forced row is taken from the file just
    // written.
    game::GMSettings::Reset();
  }

  /// Moves the intact tables to a folder later in the catalogue's search path, so that the one left
  /// in the content folder can be damaged.
  void KeepIntactTablesBehind() {
    std::filesystem::path built = std::filesystem::path(dir.path()) / "built";
    std::filesystem::create_directories(built);
    // The copy has to be made before the case damages the table, so each case calls this helper
    // first.
    std::filesystem::copy(root + "/tables", built / "tables", std::filesystem::copy_options::recursive);
    catalogue().AddContentRoot(built.string());
  }

  // The level rows as edited so far; empty until the first SetRow.
  std::vector<Table::LevelCfg> rows_;

  void Truncate(const std::string& path) {
    // Half of the bytes are kept, so the start still looks like a proper file and the damage shows
    // only while it is being read.
    std::string bytes = Read(path);
    testing_support::WriteBytes(root + "/" + path, bytes.substr(0, bytes.size() / 2));
  }
};

// Each error is a fragment, matched anywhere in the line. Damage to one group or to a table with
// an intact copy behind it is survivable. Row 1 itself failing is not, because there is no further
// row to fall back on.
std::vector<Case> Cases() {
  return {
      {"a position past float's range",
       [](BadContentTest& t) {
         // 1e39 is a valid JSON number and fits a double, but a float ends near 3.4e38, so the
         // value fails when it is narrowed and not when it is parsed.
         t.EditChild("groups/g_paste.prefab", "Road", [](auto& n) { n["position"] = {1e39, 0, 0}; });
       },
       "groups/g_paste.prefab: object 'g_paste/Road': position: element 0: number 1e+39 does not fit a float",
       Outcome::Plays},
      {"every child after EP far away",
       [](BadContentTest& t) {
         nlohmann::json j = t.ReadJson("groups/g_paste.prefab");
         bool after = false;
         for (auto& c : j["children"]) {
           // The flag is raised after this check, so EP itself stays put and only the children
           // listed behind it move. 1e30 still fits a float, which leaves the distance check to
           // catch it.
           if (after) c["position"] = {1e30, 1e30, 1e30};
           after = after || c["name"] == "EP";
         }
         t.WriteJson("groups/g_paste.prefab", j);
       },
       "level 1: group 'groups/g_paste.prefab' has objects more than 1000 units from its start \"SP\"; "
       "skipped",
       Outcome::Plays},
      {"a child scale of 0",
       [](BadContentTest& t) {
         t.EditChild("groups/g_paste.prefab", "Road", [](auto& n) { n["scale"] = {0, 0, 0}; });
       },
       "object 'g_paste/Road': scale: [0,0,0] has a zero part", Outcome::Plays},
      {"an end point behind its road",
       [](BadContentTest& t) {
         // The start is at the group's origin and the road runs towards positive z, so -12 lies
         // behind it.
         t.EditChild("groups/g_paste.prefab", "EP", [](auto& n) { n["position"] = {0, 0, -12}; });
       },
       "level 1: group 'groups/g_paste.prefab' has its end \"EP\" off its own road; skipped", Outcome::Plays},
      {"an end point above its start",
       [](BadContentTest& t) {
         // 20 ahead would be fine; the height of 40 is what rules the group out.
         t.EditChild("groups/g_paste.prefab", "EP", [](auto& n) { n["position"] = {0, 40, 20}; });
       },
       "level 1: group 'groups/g_paste.prefab' has its end \"EP\" above its start \"SP\"; skipped",
       Outcome::Plays},
      {"an end point on its start",
       [](BadContentTest& t) {
         t.EditChild("groups/g_paste.prefab", "EP", [](auto& n) { n["position"] = {0, 0, 0}; });
       },
       "level 1: group 'groups/g_paste.prefab' has its end \"EP\" on its start \"SP\"; skipped",
       Outcome::Plays},
      {"a truncated level table before an intact one",
       [](BadContentTest& t) {
         t.KeepIntactTablesBehind();
         t.Truncate("tables/LevelCfg.bytes");
       },
       "LevelCfg.bytes: byte", Outcome::Plays},
      {"random bytes as the level table",
       [](BadContentTest& t) {
         t.KeepIntactTablesBehind();
         // 0xcc is 204, the record type the error names.
         testing_support::WriteBytes(t.At("tables/LevelCfg.bytes"), std::string(3000, '\xcc'));
       },
       "LevelCfg.bytes: byte 0: the stream starts with record type 204", Outcome::Plays},
      {"the environment table as the level table",
       [](BadContentTest& t) {
         t.KeepIntactTablesBehind();
         // This table is well formed and decodes, so only the check of its root class can tell
         // that it is the wrong one.
         testing_support::WriteBytes(t.At("tables/LevelCfg.bytes"), t.Read("tables/EnvironmentCfg.bytes"));
       },
       "the root is of class 'Table.AllEnvironmentCfg', expected 'Table.AllLevelCfg'", Outcome::Plays},
      {"a folder as the level table",
       [](BadContentTest& t) {
         t.KeepIntactTablesBehind();
         // The file has to go first, as a directory cannot be created under a name that is taken.
         std::filesystem::remove(t.At("tables/LevelCfg.bytes"));
         std::filesystem::create_directory(t.At("tables/LevelCfg.bytes"));
       },
       "LevelCfg.bytes: cannot read", Outcome::Plays},
      {"row 1's groups all missing", [](BadContentTest& t) { t.SetRow1("nope_a,nope_b"); },
       "no group of the row that was placed ends the run", Outcome::Stops},
      {"row 1 with no groups", [](BadContentTest& t) { t.SetRow1(""); }, "the row names no track groups",
       Outcome::Stops},
      {"row 1 without a finish", [](BadContentTest& t) { t.SetRow1("start,paste,straight_s"); },
       "no group of the row that was placed ends the run", Outcome::Stops},
      {"row 1's whole-level template missing", [](BadContentTest& t) { t.SetRow1("levels/not_there", 0); },
       "level template 'levels/not_there.prefab' not found", Outcome::Stops},
      {"a broken reward-doors group (every row but the bed's)",
       [](BadContentTest& t) { t.Truncate("groups/g_reward_doors.prefab"); },
       "no group of the row that was placed ends the run", Outcome::Stops},
      {"row 3 without a finish",
       [](BadContentTest& t) {
         // The same groups stop the run when they are in row 1. In row 3 they only lead back to
         // row 1, which is intact here.
         t.SetRow(3, "start,paste,straight_s");
         t.PlayRow(3);
       },
       "level 3: no group of the row that was placed ends the run (reward doors or a bed); playing row 1 "
       "instead",
       Outcome::Plays},
      {"row 3's template missing while row 1 is a template too",
       [](BadContentTest& t) {
         // Row 1 a whole-level template: its own Level, and a track that ends at a reward door.
         t.Write("levels/whole.prefab", R"({"name": "whole", "components": [{"type": "Level"}],
             "children": [{"name": "door", "tag": "RewardDoor"}]})");
         // With row 1 a template as well, the fallback has to build a template and not a list of
         // groups. The level then has no table row of its own, so the case expects row 0 and is
         // recognised by its object name.
         t.SetRow(1, "levels/whole", 0);
         t.SetRow(3, "levels/not_there", 0);
         t.PlayRow(3);
       },
       "level 3: level template 'levels/not_there.prefab' not found; playing row 1 instead", Outcome::Plays,
       0},
  };
}

// The order matters: damage first, then unload, then capture the log, then start. The captured
// lines are therefore those of the scene's start alone.
TEST_P(BadContentTest, PlaysOnWithAFallbackOrStopsWithItsError) {
  const Case& c = GetParam();
  c.make(*this);
  // Lets go of content that was loaded before the damage, so the scene reads the files as they are
  // now.
  catalogue().UnloadUnused();
  LogCapture log;
  game::GameController* controller = StartMainScene(240);
  EXPECT_TRUE(log.HasError(c.error)) << "expected a line with: " << c.error;
  if (c.outcome == Outcome::Plays) {
    EXPECT_EQ(world->stopError(), "");
    ASSERT_TRUE(controller && controller->levelCur) << "no level to play";
    // The controller is checked before the level, and the assertion leaves the test before either
    // is used below.
    if (c.row > 0) {
      ASSERT_TRUE(controller->levelCur->levelCfg);
      EXPECT_EQ(controller->levelCur->levelCfg->id, c.row);
    } else {
      EXPECT_EQ(controller->levelCur->gameObject().name(), "whole(Clone)");
    }
    EXPECT_EQ(State(), game::GameController::GameState::None) << "the level waits for its first touch";
  } else {
    // Each stopping case damages row 1 or something it needs, so the error names level 1.
    EXPECT_TRUE(world->stopError().starts_with("level 1 cannot be played: ")) << world->stopError();
    // The stop error carries the same located cause as the log line, not just the fact that the
    // run stopped.
    EXPECT_NE(world->stopError().find(c.error), std::string::npos) << world->stopError();
    // In the None state a touch would start a run, so a stopped scene must not be in it.
    EXPECT_NE(State(), game::GameController::GameState::None);
  }
}

INSTANTIATE_TEST_SUITE_P(Content, BadContentTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           std::string name;
                           // Test names may hold only letters, digits and underscores, so every
                           // other character becomes an underscore: "row 1 with no groups" turns
                           // into "row_1_with_no_groups". The cast is needed because isalnum is
                           // undefined for negative char values.
                           for (char ch : std::string(info.param.name))
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

}  // namespace
