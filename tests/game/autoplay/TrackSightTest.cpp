// What the autopilot reads of the track: tagged triggers ahead in the runner's own frame, and the
// road's width, on a small fixture road that runs along +X (as after a right turn).
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "game/GameTypes.h"
#include "game/autoplay/TrackSight.h"
#include "game/runner/Door.h"
#include "game/runner/Player.h"
#include "game/runner/Tape.h"
#include "tests/support/TestWorld.h"

namespace {

using game::autoplay::SightKind;

class TrackSight : public ::testing::Test {
 protected:
  TrackSight() {
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    // A road 6 wide from x = 0 to 40 along +X; the runner stands on it at x = 2 facing +X, so its
    // right is -Z.
    engine::GameObject* road = Box("Road", {20, -0.2f, 0}, {40, 0.4f, 6}, "Ground", false);
    road->SetLayer(engine::Layers::NameToLayer("Ground"));
    runner = w.Make("Runner");
    runner->transform().SetPosition({2, 0, 0});
    runner->transform().SetEulerAngles({0, 90, 0});
  }

  engine::GameObject* Box(const std::string& name, engine::Vec3 pos, engine::Vec3 size,
                          const std::string& tag, bool trigger = true) {
    engine::GameObject* box = w.Make(name);
    box->SetTag(tag);
    box->transform().SetPosition(pos);
    box->AddComponent<engine::BoxCollider>([&](engine::BoxCollider& c) {
      c.size = size;
      c.isTrigger = trigger;
    });
    return box;
  }

  testing_support::TestWorld w;
  engine::GameObject* runner = nullptr;
};

TEST_F(TrackSight, SeesTaggedTriggersAheadInItsOwnFrame) {
  Box("Razor", {10, 0.5f, 2}, {0.5f, 1, 0.5f}, "Razor");              // 8 ahead, on the runner's left (+Z)
  Box("Heap", {14, 0.3f, -1.5f}, {1, 0.6f, 1}, "FurHeap");            // 12 ahead, right
  Box("Death", {6, 0.1f, 0}, {1, 0.2f, 2}, "DieArea");                // 4 ahead, across the middle
  Box("Spring", {8, 0.1f, 0}, {1, 0.2f, 1}, "Spring");                // needs no steering
  Box("Behind", {0, 0.5f, 0}, {0.5f, 1, 0.5f}, "Razor");              // already passed
  Box("Solid razor", {9, 0.5f, 0}, {0.5f, 1, 0.5f}, "Razor", false);  // not a trigger
  Box("Far", {60, 0.5f, 0}, {0.5f, 1, 0.5f}, "Razor");                // out of sight
  w.Step(1);

  auto seen = game::autoplay::LookAhead(runner->transform(), 22);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].kind, SightKind::Kills);
  EXPECT_NEAR(seen[0].near, 3.5f, 1e-3);
  EXPECT_NEAR(seen[0].left, -1, 1e-3);
  EXPECT_NEAR(seen[0].right, 1, 1e-3);
  EXPECT_EQ(seen[1].kind, SightKind::Removes);
  EXPECT_NEAR(seen[1].near, 7.75f, 1e-3);
  EXPECT_NEAR(seen[1].left, -2.25f, 1e-3);  // world +Z is the runner's left
  EXPECT_NEAR(seen[1].right, -1.75f, 1e-3);
  EXPECT_EQ(seen[1].units, 2);
  EXPECT_EQ(seen[2].kind, SightKind::Grows);
  EXPECT_NEAR(seen[2].left, 1, 1e-3);
  EXPECT_NEAR(seen[2].right, 2, 1e-3);
}

// A two-way door says which half grows; a tape says whether it pulls or gives.
TEST_F(TrackSight, AsksDoorsAndTapesWhatTheyDo) {
  for (bool leftGreen : {true, false}) {
    engine::GameObject* door = w.Make("door");
    door->transform().SetPosition({10, 0, 0});
    door->AddComponent<game::Door>([&](game::Door& d) { d.isLeftGreen = leftGreen; });
    // "doorwayLeft" stands on the left of a runner coming along the road: world +Z here.
    Box("doorwayLeft", {10, 1, 1.5f}, {0.4f, 2, 3}, "Doorway")->transform().SetParent(&door->transform());
    Box("doorwayRight", {10, 1, -1.5f}, {0.4f, 2, 3}, "Doorway")->transform().SetParent(&door->transform());
    engine::GameObject* tape = w.Make("tape");
    tape->AddComponent<game::Tape>([&](game::Tape& t) {
      t.type = leftGreen ? game::Tape::TapeType::RemoveFur : game::Tape::TapeType::AddFur;
    });
    Box("tapeTrigger", {16, 0.1f, 0}, {1, 0.2f, 6}, "Tape")->transform().SetParent(&tape->transform());
    w.Step(1);

    auto seen = game::autoplay::LookAhead(runner->transform(), 22);
    ASSERT_EQ(seen.size(), 3u) << leftGreen;
    const auto& left = seen[0].left < seen[1].left ? seen[0] : seen[1];
    const auto& right = seen[0].left < seen[1].left ? seen[1] : seen[0];
    EXPECT_LT(left.right, 0.01f);
    EXPECT_EQ(left.kind, leftGreen ? SightKind::Removes : SightKind::Grows);
    EXPECT_EQ(right.kind, leftGreen ? SightKind::Grows : SightKind::Removes);
    EXPECT_EQ(left.units, 7);
    EXPECT_EQ(seen[2].kind, leftGreen ? SightKind::Removes : SightKind::Grows);
    EXPECT_EQ(seen[2].units, 5);
    w->Destroy(door);
    w->Destroy(tape);
    w.Step(1);
  }
}

// The units are the runner's own authored ones, read through the runner's trigger table.
TEST_F(TrackSight, WeighsTriggersInTheRunnersOwnUnits) {
  Box("Razor", {10, 0.5f, 0}, {0.5f, 1, 0.5f}, "Razor");
  Box("Heap", {14, 0.3f, 0}, {1, 0.6f, 1}, "FurHeap");
  Box("Coin", {18, 0.3f, 0}, {0.5f, 0.5f, 0.5f}, "Dollar");
  w.Step(1);
  game::Player authored;
  authored.razorFurPer = 4;
  authored.heapFurPer = 9;
  auto seen = game::autoplay::LookAhead(runner->transform(), 22, &authored);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].kind, SightKind::Removes);
  EXPECT_EQ(seen[0].units, 4);
  EXPECT_EQ(seen[1].kind, SightKind::Grows);
  EXPECT_EQ(seen[1].units, 9);
  EXPECT_EQ(seen[2].kind, SightKind::Removes) << "a coin is worth steering for";
  EXPECT_LT(seen[2].units, 1) << "but less than any fur";
}

TEST_F(TrackSight, MeasuresTheRoadAroundTheRunner) {
  w.Step(1);
  auto span = game::autoplay::RoadAround(runner->transform());
  ASSERT_TRUE(span.has_value());
  EXPECT_NEAR(span->left, -3, 1e-3);  // a probe on the very edge still finds the road
  EXPECT_NEAR(span->right, 3, 1e-3);

  runner->transform().SetPosition({2, 0, 1});  // one unit towards the runner's left
  span = game::autoplay::RoadAround(runner->transform());
  ASSERT_TRUE(span.has_value());
  EXPECT_NEAR(span->left, -2, 1e-3);
  EXPECT_NEAR(span->right, 4, 1e-3);

  runner->transform().SetPosition({2, 0, 9});  // off the road
  EXPECT_FALSE(game::autoplay::RoadAround(runner->transform()).has_value());
}

}  // namespace
