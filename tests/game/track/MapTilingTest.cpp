// Floor tiling: the texture keeps its density on floor pieces of any length and takes the level's floor.
#include "engine/log/Log.h"
#include "game/level/Level.h"
#include "game/runner/track/MapTiling.h"
#include "tests/game/track/TrackFixture.h"

namespace tracktest {
namespace {

using Tiling = TrackFixture;

// Makes a box floor 6 wide and lengthScale long in z, with its own separate material in each slot.
// The numbered names let a test tell which slot a copied material came from.
engine::GameObject* Floor(testing_support::TestWorld& w, float lengthScale, int slots) {
  engine::GameObject* go = w.Make("Road");
  go->transform().SetLocalScale({6, 0.4f, lengthScale});
  go->AddComponent<engine::MeshFilter>(
      [](engine::MeshFilter& f) { f.primitive = engine::PrimitiveType::Box; });
  go->AddComponent<engine::MeshRenderer>([&](engine::MeshRenderer& r) {
    std::vector<std::shared_ptr<engine::Material>> mats;
    for (int i = 0; i < slots; ++i) {
      mats.push_back(std::make_shared<engine::Material>());
      mats.back()->SetName("road " + std::to_string(i));
    }
    r.SetSharedMaterials(mats);
  });
  return go;
}

// Only the second tiling component follows the z scale: {1, 2} at scale 3 gives {1, 2 * 3} = {1,
// 6}, and {2, 4} at scale 0.5 gives {2, 2}. The width of 6 has no effect on the first.
TEST_F(Tiling, AFloorScaledThreeAlongZTilesItsTextureThreeTimesAsOften) {
  struct Case {
    float scaleZ;
    engine::Vec2 tiling;
    engine::Vec2 expected;
  };
  for (Case c : {Case{3, {1, 2}, {1, 6}}, Case{1, {1, 1}, {1, 1}}, Case{0.5f, {2, 4}, {2, 2}}}) {
    engine::GameObject* go = Floor(w, c.scaleZ, 1);
    auto* renderer = go->GetComponent<engine::MeshRenderer>();
    // Taken before MapTiling is added, so that the original can be compared with what the renderer
    // holds after the step.
    auto shared = renderer->sharedMaterial();
    go->AddComponent<game::MapTiling>([&](game::MapTiling& m) { m.tiling = c.tiling; });
    w.Step();
    // The component's own tiling field is overwritten with the scaled value, so after the step it
    // no longer holds what was set.
    EXPECT_EQ(go->GetComponent<game::MapTiling>()->tiling, c.expected) << c.scaleZ;
    EXPECT_EQ(renderer->sharedMaterial()->mainTextureScale(), c.expected) << c.scaleZ;
    EXPECT_NE(renderer->sharedMaterial(), shared) << "the renderer's own copy is tiled";
    EXPECT_EQ(shared->mainTextureScale(), engine::Vec2(1, 1)) << "the shared material is left alone";
  }
}

TEST_F(Tiling, EachFloorTakesItsOwnLevelsFloorMaterialInTheChosenSlot) {
  // Two levels alive at once (the one played and the next one, prebuilt) with different floors.
  auto level = [this](const char* floorName, engine::Color color) {
    auto floor = std::make_shared<engine::Material>();
    floor->SetName(floorName);
    floor->SetColor(color);
    w.Make(std::string("Level ") + floorName)->AddComponent<game::Level>([&](game::Level& l) {
      l.floorMat = floor;
    });
    return floor;
  };
  auto sand = level("Floor_Sand", {0.9f, 0.8f, 0.5f, 1});
  auto grass = level("Floor_Grass", {0.3f, 0.7f, 0.2f, 1});
  auto piece = [this](const std::shared_ptr<engine::Material>& floor) {
    engine::GameObject* go = Floor(w, 2, 2);
    // Its place under the level's object is all that ties a piece to a floor material; nothing
    // passes the material to MapTiling.
    go->transform().SetParent(&w->Find("Level " + floor->name())->transform());
    go->AddComponent<game::MapTiling>([](game::MapTiling& m) { m.matIndex = 1; });
    return go->GetComponent<engine::MeshRenderer>();
  };
  engine::MeshRenderer* onSand = piece(sand);
  engine::MeshRenderer* onGrass = piece(grass);
  engine::MeshRenderer* outside = Floor(w, 2, 2)->GetComponent<engine::MeshRenderer>();
  // This piece has no level above it while two levels are alive in the world, so picking up either
  // one's floor would show in the last check.
  outside->gameObject().AddComponent<game::MapTiling>([](game::MapTiling& m) { m.matIndex = 1; });
  w.Step();
  for (auto [renderer, floor] : {std::pair{onSand, sand}, std::pair{onGrass, grass}}) {
    const auto& mats = renderer->sharedMaterials();
    ASSERT_EQ(mats.size(), 2u);
    // Slot 0 becomes a copy too, although matIndex chose slot 1, but it keeps its own material and
    // does not take the floor.
    EXPECT_EQ(mats[0]->name(), "road 0 (Instance)");
    EXPECT_EQ(mats[1]->name(), floor->name() + " (Instance)") << "a copy of its own level's floor";
    EXPECT_EQ(mats[1]->color(), floor->color());
    // The tiling was left at its default, so a z scale of 2 turns {1, 1} into {1, 2}.
    EXPECT_EQ(mats[1]->mainTextureScale(), engine::Vec2(1, 2));
    EXPECT_EQ(floor->mainTextureScale(), engine::Vec2(1, 1)) << "the level's material itself is not tiled";
  }
  EXPECT_EQ(outside->sharedMaterials()[1]->name(), "road 1 (Instance)") << "no level, no floor";
}

TEST_F(Tiling, ASlotTheRendererDoesNotHaveIsOneLocatedError) {
  engine::GameObject* parent = w.Make("g_sliding");
  engine::GameObject* go = Floor(w, 2, 1);
  // The parent is there so that the error has a path to report, g_sliding/Road, and not just a
  // name many floors share.
  go->transform().SetParent(&parent->transform());
  testing_support::LogCapture log;
  // The floor has one slot, so index 3 is out of range.
  go->AddComponent<game::MapTiling>([](game::MapTiling& m) { m.matIndex = 3; });
  // Two steps are run so that an error repeated every frame would be counted twice and fail the
  // size check.
  w.Step(2);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("MapTiling 'g_sliding/Road': no material slot 3"), std::string::npos)
      << log.errors()[0];
}

}  // namespace
}  // namespace tracktest
