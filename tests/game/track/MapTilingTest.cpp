// Floor tiling: the texture keeps its density on floor pieces of any length and takes the level's floor.
#include "engine/log/Log.h"
#include "game/level/Level.h"
#include "game/runner/track/MapTiling.h"
#include "tests/game/track/TrackFixture.h"

namespace tracktest {
namespace {

using Tiling = TrackFixture;

// Builds a road 6 wide and 0.4 thick whose z scale is lengthScale. Each slot gets a material
// object of its own, named "road 0", "road 1" and so on, so a test can tell which slot was
// replaced and which was only copied.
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

// Only the y tiling follows the z scale: {1, 2} at scale 3 gives {1, 6}, and {2, 4} at 0.5 gives
// {2, 2}. The x tiling stays as set, although the road is scaled by 6 across.
TEST_F(Tiling, AFloorScaledThreeAlongZTilesItsTextureThreeTimesAsOften) {
  struct Case {
    float scaleZ;
    engine::Vec2 tiling;
    engine::Vec2 expected;
  };
  for (Case c : {Case{3, {1, 2}, {1, 6}}, Case{1, {1, 1}, {1, 1}}, Case{0.5f, {2, 4}, {2, 2}}}) {
    engine::GameObject* go = Floor(w, c.scaleZ, 1);
    auto* renderer = go->GetComponent<engine::MeshRenderer>();
    // Held before the component runs, because afterwards the renderer returns its own copy and the
    // original could no longer be compared.
    auto shared = renderer->sharedMaterial();
    go->AddComponent<game::MapTiling>([&](game::MapTiling& m) { m.tiling = c.tiling; });
    w.Step();
    // The field is input before the first step and holds the scaled result after it.
    EXPECT_EQ(go->GetComponent<game::MapTiling>()->tiling, c.expected) << c.scaleZ;
    EXPECT_EQ(renderer->sharedMaterial()->mainTextureScale(), c.expected) << c.scaleZ;
    EXPECT_NE(renderer->sharedMaterial(), shared) << "the renderer's own copy is tiled";
    EXPECT_EQ(shared->mainTextureScale(), engine::Vec2(1, 1)) << "the shared material is left alone";
  }
}

TEST_F(Tiling, TheLevelsFloorMaterialReplacesTheChosenSlot) {
  auto floor = std::make_shared<engine::Material>();
  floor->SetName("Floor_Sand");
  floor->SetColor({0.9f, 0.8f, 0.5f, 1});
  // The floor is static state of Level, so it is set without a level object, ahead of the step in
  // which the tiling picks it up.
  game::Level::SetFloorMat(floor);
  engine::GameObject* go = Floor(w, 2, 2);
  auto* renderer = go->GetComponent<engine::MeshRenderer>();
  go->AddComponent<game::MapTiling>([](game::MapTiling& m) { m.matIndex = 1; });
  w.Step();
  const auto& mats = renderer->sharedMaterials();
  ASSERT_EQ(mats.size(), 2u);
  // Slot 0 keeps its road material but is an instance too: the copy is not limited to the chosen
  // slot.
  EXPECT_EQ(mats[0]->name(), "road 0 (Instance)");
  EXPECT_EQ(mats[1]->name(), "Floor_Sand (Instance)") << "a copy of the level's floor";
  EXPECT_EQ(mats[1]->color(), floor->color());
  // The tiling was left at its default, so {1, 2} comes from the z scale of 2 alone.
  EXPECT_EQ(mats[1]->mainTextureScale(), engine::Vec2(1, 2));
  EXPECT_EQ(floor->mainTextureScale(), engine::Vec2(1, 1)) << "the level's material itself is not tiled";
}

// The road has one slot, so index 3 is out of range. Two steps with a single error show that the
// message is not repeated each frame, and the parent is there so that it carries a full path.
TEST_F(Tiling, ASlotTheRendererDoesNotHaveIsOneLocatedError) {
  engine::GameObject* parent = w.Make("g_sliding");
  engine::GameObject* go = Floor(w, 2, 1);
  go->transform().SetParent(&parent->transform());
  testing_support::LogCapture log;
  go->AddComponent<game::MapTiling>([](game::MapTiling& m) { m.matIndex = 3; });
  w.Step(2);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("MapTiling 'g_sliding/Road': no material slot 3"), std::string::npos)
      << log.errors()[0];
}

}  // namespace
}  // namespace tracktest
