// Levels assembled from track groups: where every piece ends up, fences and ad gates, the skin-room
// variant and the faults a level row can carry.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/common/Common.h"
#include "game/level/Level.h"
#include "tests/game/level/LevelFixture.h"

namespace {

using game::Common;
using game::Level;
using testing_support::LogCapture;

// A group from SP at the origin to EP at `ep` (in the group's own space); with `finish`, it also
// holds what ends a run (a reward door), so a row of it can be played to the end.
std::string Group(const std::string& name, engine::Vec3 ep, bool fences = false, bool sp = true,
                  bool finish = false) {
  // The JSON is put together around EP, the one child that is always there: optional children
  // before it bring their own trailing comma, and the fences after it a leading one. That keeps
  // the text valid for each mix of flags.
  std::string text = R"({"name": ")" + name + R"(", "children": [)";
  if (finish) text += R"({"name": "door", "tag": "RewardDoor"}, )";
  if (sp) text += R"({"name": "SP", "position": [0, 0, 0]}, )";
  text += R"({"name": "EP", "position": [)" + std::to_string(ep.x) + ", " + std::to_string(ep.y) + ", " +
          std::to_string(ep.z) + "]}";
  // Fences start inactive, so finding them active after a build shows that the level switched them
  // on.
  if (fences) text += R"(, {"name": "fences", "active": false})";
  return text + "]}";
}

// Makes a row that is assembled from groups (isauto = 1). The groups string is a comma-separated
// list in track order, and an entry such as t_left stands for groups/g_t_left.prefab.
Table::LevelCfg Row(int id, const std::string& groups, int environment = 1) {
  Table::LevelCfg row;
  row.id = id;
  row.isauto = 1;
  row.environment = environment;
  row.level = groups;
  return row;
}

Table::EnvironmentCfg Env(int id) {
  Table::EnvironmentCfg env;
  env.id = id;
  env.fence = 1;
  return env;
}

// Compares by distance with a small tolerance, since turning a piece leaves rounding errors. A NaN
// in either vector also fails, because the less-than is then false.
void ExpectNear(engine::Vec3 a, engine::Vec3 b, const std::string& what) {
  EXPECT_LT(glm::length(a - b), 1e-3f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs ("
                                       << b.x << ", " << b.y << ", " << b.z << ")";
}

// Writes a small set of track groups and lets each test combine them in table rows. A test sets
// the tables, calls Build to run the assembly to its end, then reads the result from Pieces or
// from the Level component on the root. SetTables has to come before Build, which looks the row up
// by id.
class LevelAssemblyTest : public leveltest::LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Write("groups/g_t_straight.prefab", Group("straight", {0, 0, 10}, true, true, true));
    // A straight authored along +X and not +Z, so the assembler has to turn it to follow the
    // track.
    Write("groups/g_t_sideways.prefab", Group("sideways", {8, 0, 0}));
    Write("groups/g_t_left.prefab", Group("left", {-3, 0, 3}, true));
    Write("groups/g_t_right.prefab", Group("right", {3, 0, 3}));
    Write("groups/g_t_nosp.prefab", Group("nosp", {0, 0, 5}, false, false));
  }
  /// Builds row `id` and steps until its Level arrives; returns the root.
  engine::GameObject* Build(int id, int maxFrames = 60) {
    bool done = false;
    engine::GameObject* root = Level::GenLevel(id, nullptr, [&done] { done = true; });
    // The root is handed back at once and still inactive; the pieces are added under it during
    // later frames.
    EXPECT_FALSE(root->activeSelf());
    // The frame limit makes a build that never completes fail the check below instead of hanging
    // the test.
    for (int i = 0; i < maxFrames && !done; ++i) world.Step();
    EXPECT_TRUE(done);
    return root;
  }
  std::vector<engine::Transform*> Pieces(engine::GameObject* root) {
    std::vector<engine::Transform*> out;
    for (engine::Transform* t : root->transform().children()) {
      // A direct EP child marks a track piece, which leaves out other children such as a backdrop.
      // Pieces waiting to be destroyed are skipped too. The order of the children is kept, and the
      // tests read it as track order.
      if (t->Find("EP") && !t->gameObject().isDestroying()) out.push_back(t);
    }
    return out;
  }
};

// Each piece's SP has to land on the EP before it, and a corner changes the heading for what
// follows. The right corner's own end (3, 0, 3) means 3 ahead and 3 to the right; heading -X,
// right is +Z, so from (-13, 0, 13) it ends at (-16, 0, 16).
TEST_F(LevelAssemblyTest, GroupsChainEndToStartAndTurnAtCorners) {
  Level::SetTables({Row(1, "t_straight,t_left,t_straight,t_right,t_straight")}, {Env(1)});
  engine::GameObject* root = Build(1);
  auto pieces = Pieces(root);
  ASSERT_EQ(pieces.size(), 5u);
  struct Expect {
    engine::Vec3 sp, ep;
  };
  // Left corner ends 3 to the left: the track turns to -X; the right corner turns it back to +Z.
  const Expect expected[] = {{{0, 0, 0}, {0, 0, 10}},
                             {{0, 0, 10}, {-3, 0, 13}},
                             {{-3, 0, 13}, {-13, 0, 13}},
                             {{-13, 0, 13}, {-16, 0, 16}},
                             {{-16, 0, 16}, {-16, 0, 26}}};
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    ExpectNear(pieces[i]->Find("SP")->position(), expected[i].sp, "SP of piece " + std::to_string(i));
    ExpectNear(pieces[i]->Find("EP")->position(), expected[i].ep, "EP of piece " + std::to_string(i));
    // Nothing is ever tipped over.
    ExpectNear(pieces[i]->up(), {0, 1, 0}, "up of piece " + std::to_string(i));
  }
  // Fences are on in this environment, on the groups that have them.
  EXPECT_TRUE(pieces[0]->Find("fences")->gameObject().activeSelf());
  EXPECT_TRUE(pieces[1]->Find("fences")->gameObject().activeSelf());
  Level* level = root->GetComponent<Level>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->levelCfg->id, 1);
  // The end point keeps its zero value in this ordinary build;
  // SkinRoomVariantDropsTheLastGroupAndKeepsTheEndPoint covers the case where it is filled in.
  EXPECT_EQ(level->endPointPosition, engine::Vec3(0));
}

TEST_F(LevelAssemblyTest, StraightsAreTurnedOnlyWhenTheyPointElsewhere) {
  Level::SetTables({Row(1, "t_straight,t_sideways,t_left,t_sideways")}, {Env(1)});
  auto pieces = Pieces(Build(1));
  ASSERT_EQ(pieces.size(), 4u);
  ExpectNear(pieces[0]->forward(), {0, 0, 1}, "aligned straight keeps its rotation");
  // Authored along +X, laid along the track (+Z), then along -X after the left corner.
  ExpectNear(pieces[1]->Find("EP")->position(), {0, 0, 18}, "sideways piece along +Z");
  // The pieces add up along the track: z is 10 after the straight, 18 after the 8 units of the
  // sideways piece and 21 after the corner, which also moves x to -3. The last piece then runs 8
  // along -X to -11.
  ExpectNear(pieces[3]->Find("SP")->position(), {-3, 0, 21}, "after the corner");
  ExpectNear(pieces[3]->Find("EP")->position(), {-11, 0, 21}, "sideways piece along -X");
}

// Turning to the exactly opposite direction has no unique axis: a half turn about a level axis
// would also point the piece along -Z, but upside down. The end positions alone would not show
// that, so up is checked as well.
TEST_F(LevelAssemblyTest, AStraightLaidAgainstItsAuthoredDirectionTurnsAboutUpOnly) {
  // Two left corners send the track back towards -Z: the next straight turns half round, upright.
  Level::SetTables({Row(1, "t_straight,t_left,t_left,t_straight")}, {Env(1)});
  auto pieces = Pieces(Build(1));
  ASSERT_EQ(pieces.size(), 4u);
  ExpectNear(pieces[2]->Find("EP")->position(), {-6, 0, 10}, "second corner's end");
  ExpectNear(pieces[3]->Find("SP")->position(), {-6, 0, 10}, "straight's start");
  ExpectNear(pieces[3]->Find("EP")->position(), {-6, 0, 0}, "straight runs along -Z");
  ExpectNear(pieces[3]->up(), {0, 1, 0}, "still upright");
}

TEST_F(LevelAssemblyTest, FencesStayOffWhenTheEnvironmentHasNone) {
  Table::EnvironmentCfg env = Env(1);
  env.fence = 0;
  Level::SetTables({Row(1, "t_straight")}, {env});
  auto pieces = Pieces(Build(1));
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_FALSE(pieces[0]->Find("fences")->gameObject().activeSelf());
}

// With this Room value the third group is not laid, and the level records where it would have
// begun: the corner's EP at (-3, 0, 13), with the track heading -X.
TEST_F(LevelAssemblyTest, SkinRoomVariantDropsTheLastGroupAndKeepsTheEndPoint) {
  SetAb("Room", "DDO");
  Level::SetTables({Row(1, "t_straight,t_left,t_straight")}, {Env(1)});
  engine::GameObject* root = Build(1);
  auto pieces = Pieces(root);
  ASSERT_EQ(pieces.size(), 2u);
  Level* level = root->GetComponent<Level>();
  ASSERT_NE(level, nullptr);
  ExpectNear(level->endPointPosition, {-3, 0, 13}, "end point is the corner's EP");
  ExpectNear(level->endPointDirection, {-1, 0, 0}, "direction after the corner");
}

TEST_F(LevelAssemblyTest, AdGatesOnlyAtAdPointsAndOnlyInTheAdVariant) {
  Table::LevelCfg row = Row(1, "t_straight,t_straight,t_straight");
  // Ad points count groups from 1, so the 2 here is the piece at index 1.
  row._adPoints = Table::intArray{std::vector<int>{2}};
  Level::SetTables({row}, {Env(1)});
  struct Case {
    const char* room;
    std::vector<bool> gates;
  };
  for (const Case& c : {Case{"ODD", {false, true, false}}, Case{"DDD", {false, false, false}}}) {
    SetAb("Room", c.room);
    engine::GameObject* root = Build(1);
    world.Step(3);  // the gate template arrives after its group
    auto pieces = Pieces(root);
    ASSERT_EQ(pieces.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      engine::Transform* sp = pieces[i]->Find("SP");
      // SP has no children in the group templates, so a child found here has to be the gate.
      engine::Transform* gate = sp->childCount() > 0 ? sp->GetChild(0) : nullptr;
      EXPECT_EQ(gate != nullptr, c.gates[i]) << c.room << " group " << i + 1;
      if (gate) ExpectNear(gate->localPosition(), {0, 1.02f, 0}, "gate above SP");
    }
    // The first variant's level is removed before the next one is built, so the two do not stand
    // in the world together.
    world->Destroy(root);
    world.Step();
  }
}

// A group that is not found and one without an SP are both reported and left out, and neither
// moves the track on. The last straight therefore starts at (0, 0, 10), where the first one ended,
// and the 5 units of the group without an SP count for nothing.
TEST_F(LevelAssemblyTest, BadRowsAreReportedAndTheLevelStillCompletes) {
  Level::SetTables({Row(1, "t_straight,t_missing,t_nosp,t_straight")}, {Env(1)});
  LogCapture log;
  engine::GameObject* root = Build(1);
  auto pieces = Pieces(root);
  ASSERT_EQ(pieces.size(), 2u);
  ExpectNear(pieces[1]->Find("SP")->position(), {0, 0, 10}, "the next good piece follows the last one");
  EXPECT_TRUE(log.HasError("level 1: group 'groups/g_t_missing.prefab' not found"));
  EXPECT_TRUE(log.HasError("level 1: group 'groups/g_t_nosp.prefab' has no \"SP\""));
  EXPECT_NE(root->GetComponent<Level>(), nullptr);
}

TEST_F(LevelAssemblyTest, MissingEnvironmentFloorAndBackdropAreReported) {
  // Environment 9 is not in the table, so the first build reports the floor and the environment.
  // The backdrop is named by environment 1, so its fault can only appear in the second build, once
  // the row points there.
  Table::LevelCfg row = Row(1, "t_straight", 9);
  row.floor = "NoSuchFloor";
  Table::EnvironmentCfg env = Env(1);
  env.scene = "backdrops/none.prefab";
  Level::SetTables({row, Row(2, "t_straight")}, {env});
  LogCapture log;
  Build(1);
  EXPECT_TRUE(log.HasError("level 1: floor material 'Materials/NoSuchFloor.mat' not found"));
  EXPECT_TRUE(log.HasError("environment 9 is not a row of the environment table"));
  row.environment = 1;
  row.floor = "Floor_Grass";
  Level::SetTables({row}, {env});
  engine::GameObject* root = Build(1);
  EXPECT_TRUE(log.HasError("level 1: backdrop 'backdrops/none.prefab' not found"));
  // The missing backdrop does not keep the floor material from being set.
  EXPECT_NE(root->GetComponent<Level>()->floorMat, nullptr);
}

// The three builds start in the same frame and assemble side by side, so a row or floor kept in
// shared state would be overwritten by the build that started last. Row 3 has no floor, which
// would reveal one taken over from a neighbour.
TEST_F(LevelAssemblyTest, OverlappingBuildsEachKeepTheirOwnRowAndFloor) {
  // The next level's prebuild may start while the one before it is still assembling or not yet shown.
  Table::LevelCfg first = Row(1, "t_straight,t_straight");
  first.floor = "Floor_Grass";
  Table::LevelCfg second = Row(2, "t_straight");
  second.floor = "Floor_Sand";
  Table::LevelCfg third = Row(3, "t_straight");  // no floor of its own
  Level::SetTables({first, second, third}, {Env(1)});
  int done = 0;
  engine::GameObject* roots[] = {Level::GenLevel(1, nullptr, [&done] { ++done; }),
                                 Level::GenLevel(2, nullptr, [&done] { ++done; }),
                                 Level::GenLevel(3, nullptr, [&done] { ++done; })};
  for (int i = 0; i < 60 && done < 3; ++i) world.Step();
  ASSERT_EQ(done, 3);
  struct Expected {
    int row;
    const char* floor;
  };
  const Expected expected[] = {{1, "Floor_Grass"}, {2, "Floor_Sand"}, {3, nullptr}};
  for (int i = 0; i < 3; ++i) {
    Level* level = roots[i]->GetComponent<Level>();
    ASSERT_NE(level, nullptr) << i;
    ASSERT_TRUE(level->levelCfg) << i;
    EXPECT_EQ(level->levelCfg->id, expected[i].row);
    if (!expected[i].floor) {
      EXPECT_EQ(level->floorMat, nullptr) << "row " << expected[i].row;
    } else {
      ASSERT_NE(level->floorMat, nullptr) << "row " << expected[i].row;
      // Only part of the name is compared, as the material's name holds more than the floor's
      // short name.
      EXPECT_NE(level->floorMat->name().find(expected[i].floor), std::string::npos)
          << level->floorMat->name();
    }
  }
}

TEST_F(LevelAssemblyTest, BackdropPropsOnTheRoadOrWhereTheCameraTrailsAreTakenAway) {
  // A straight then a left corner and a straight (the road runs up +Z, then along -X at z = 13). The
  // corner's road runs round the outside of its elbow at (0, 13), not along the short cut.
  auto box = [](const char* name, engine::Vec3 at, float size) {
    // The size scales x and z only, so it sets the prop's footprint while the height factor stays
    // 1.
    return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(at.x) + ", " +
           std::to_string(at.y) + ", " + std::to_string(at.z) + R"(], "scale": [)" + std::to_string(size) +
           ", 1, " + std::to_string(size) +
           R"(], "components": [{"type": "MeshFilter", "fields": {"primitive": "Box"}}]})";
  };
  // OutsideTheTurn is about 4.9 units from the elbow at (0, 13) but about 7.1 from the straight
  // line between the corner's SP and EP. BesideTheRoad, 7.5 from the road, has to stay, so a check
  // along the short cut could easily miss the first. Ground reaches under the whole road and still
  // has to stay.
  Write("backdrops/t_park.prefab",
        R"({"name": "Park", "children": [)" + box("Ground", {0, -0.7f, 0}, 40) + ", " +
            box("OnTheRoad", {1, 0, 5}, 1) + ", " + box("WhereTheCameraStarts", {0, 0, -7}, 1) + ", " +
            box("PastTheTurn", {-8, 0, 14}, 1) + ", " + box("OutsideTheTurn", {3.5f, 0, 16.5f}, 1) + ", " +
            box("BesideTheRoad", {7.5f, 0, 5}, 1) + ", " + box("FarAway", {30, 0, 5}, 1) + "]}");
  Table::EnvironmentCfg env = Env(1);
  env.scene = "backdrops/t_park.prefab";
  Level::SetTables({Row(1, "t_straight,t_left,t_straight")}, {env});
  engine::GameObject* root = Build(1);
  engine::Transform* park = nullptr;
  for (engine::Transform* t : root->transform().children()) {
    if (t->gameObject().name().starts_with("Park")) park = t;
  }
  ASSERT_NE(park, nullptr) << "the backdrop is under the level root";
  struct Expect {
    const char* name;
    bool stays;
  };
  for (Expect e : {Expect{"Ground", true}, Expect{"OnTheRoad", false}, Expect{"WhereTheCameraStarts", false},
                   Expect{"PastTheTurn", false}, Expect{"OutsideTheTurn", false},
                   Expect{"BesideTheRoad", true}, Expect{"FarAway", true}}) {
    // Props are taken away by switching them off, not by destroying them, so each one must still
    // be found. The root is itself inactive here, which is why activeSelf is read: it tells of the
    // prop alone.
    engine::Transform* prop = park->Find(e.name);
    ASSERT_NE(prop, nullptr) << e.name;
    EXPECT_EQ(prop->gameObject().activeSelf(), e.stays) << e.name;
  }
}

TEST_F(LevelAssemblyTest, LevelIdPastTheTablePlaysRowOne) {
  Level::SetTables({Row(1, "t_straight"), Row(2, "t_left")}, {Env(1)});
  LogCapture log;
  Level* level = Build(5)->GetComponent<Level>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->levelCfg->id, 1);
  EXPECT_TRUE(log.HasError("level 5 is not a row of the level table (1..2); playing row 1"));
}

// With isauto = 0 the row's level string is the path of one whole template, without its extension.
// Row 2 gets its template as the root's single child, with the Level authored inside it. Row 3's
// template does not exist, so row 1 is assembled in its place and the Level is on the root itself.
TEST_F(LevelAssemblyTest, WholeLevelTemplatesCarryTheirOwnLevelAndAMissingOneFallsBackToRowOne) {
  Write("levels/whole.prefab", R"({"name": "whole", "components": [{"type": "Level",
      "fields": {"isEnableFog": false}}], "children": [{"name": "Track"}]})");
  Table::LevelCfg whole = Row(2, "levels/whole");
  whole.isauto = 0;
  Table::LevelCfg missing = Row(3, "levels/none");
  missing.isauto = 0;
  Level::SetTables({Row(1, "t_straight"), whole, missing}, {Env(1)});
  engine::GameObject* root = Build(2);
  ASSERT_EQ(root->transform().childCount(), 1);
  Level* own = root->transform().GetChild(0)->gameObject().GetComponent<Level>();
  ASSERT_NE(own, nullptr);
  EXPECT_FALSE(own->isEnableFog);
  EXPECT_EQ(root->GetComponent<Level>(), nullptr) << "the assembler adds none";
  LogCapture log;
  Level* fallback = Build(3)->GetComponent<Level>();
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(fallback->levelCfg->id, 1);
  EXPECT_TRUE(log.HasError("level 3: level template 'levels/none.prefab' not found"));
}

// One frame lets the assembly get under way before its root is destroyed. The 20 frames after that
// would be enough to lay the remaining groups, so a callback that is still unset shows that the
// work was dropped and not just delayed.
TEST_F(LevelAssemblyTest, ADestroyedRootStopsItsAssembly) {
  Level::SetTables({Row(1, "t_straight,t_straight,t_straight")}, {Env(1)});
  bool done = false;
  engine::GameObject* root = Level::GenLevel(1, nullptr, [&done] { done = true; });
  world.Step();
  world->Destroy(root);
  world.Step(20);
  EXPECT_FALSE(done);
}

}  // namespace
