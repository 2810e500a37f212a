// The shipped track groups of the track objects load against the registry and are wired as a run needs:
// a slide opens and closes, the crates can be cut, the heaps are props, the finish line holds its confetti.
#include <cstdlib>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Prefab.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/runtime/DefaultLoaders.h"
#include "game/runner/track/Box.h"
#include "game/runner/track/FinishLine.h"
#include "game/runner/track/MapTiling.h"
#include "game/runner/track/Obstacle.h"
#include "game/runner/track/Prop.h"
#include "game/runner/track/SlidingRoad.h"
#include "tests/game/track/TrackFixture.h"

namespace tracktest {
namespace {

// Reads the content directory itself, so these tests fail when a shipped prefab is edited in a way
// the track code cannot use. The world comes from the base class and already exists when the
// loaders are installed into it.
class ShippedGroups : public TrackFixture {
 protected:
  ShippedGroups() : catalogue(std::string(std::getenv("FURRUN_SOURCE_DIR")) + "/content") {
    engine::InstallDefaultLoaders(w.world(), catalogue);
  }

  // Returns null after recording a failed load, so callers must check the result before using it.
  // SP and EP are required of each group loaded here, and a missing one is reported with the
  // group's name.
  engine::GameObject* Group(const std::string& name) {
    auto prefab = catalogue.LoadAs<engine::PrefabAsset>("groups/" + name + ".prefab");
    EXPECT_TRUE(prefab) << prefab.error();
    if (!prefab) return nullptr;
    engine::GameObject* go = w->Instantiate(*prefab.value()->root());
    EXPECT_NE(go->transform().Find("SP"), nullptr) << name;
    EXPECT_NE(go->transform().Find("EP"), nullptr) << name;
    return go;
  }

  engine::AssetCatalogue catalogue;
};

TEST_F(ShippedGroups, TheyLoadAndAreWiredForARun) {
  testing_support::LogCapture log;
  engine::GameObject* sliding = Group("g_sliding");
  engine::GameObject* boxes = Group("g_boxes");
  engine::GameObject* props = Group("g_props");
  engine::GameObject* finish = Group("g_finishline");
  ASSERT_TRUE(sliding && boxes && props && finish);
  w.Step(2);
  // The message, with its front(), is evaluated only when the check fails, so an empty list is not
  // read.
  EXPECT_TRUE(log.errors().empty()) << log.errors().front();

  auto markers = sliding->GetComponentsInChildren<game::SlidingRoad>();
  // Fatal, because the lines below index both markers. They also depend on the order: the first
  // shows the plate and raises the speed, the second hides it and returns the speed to 1, and the
  // z check ties that order to the track.
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_TRUE(markers[0]->isShowSlidingPlate);
  EXPECT_GT(markers[0]->speedScale, 1);
  EXPECT_FALSE(markers[1]->isShowSlidingPlate);
  EXPECT_FLOAT_EQ(markers[1]->speedScale, 1);
  EXPECT_LT(markers[0]->transform().position().z, markers[1]->transform().position().z) << "start before end";

  auto crates = boxes->GetComponentsInChildren<game::Box>();
  EXPECT_GE(crates.size(), 5u);
  for (auto* crate : crates) EXPECT_TRUE(crate->IsCuttable()) << crate->name();
  auto* barrier = boxes->GetComponentInChildren<game::Obstacle>();
  ASSERT_NE(barrier, nullptr);
  EXPECT_TRUE(barrier->gameObject().CompareTag("Obstacle"));

  auto heaps = props->GetComponentsInChildren<game::Prop>();
  EXPECT_GE(heaps.size(), 3u);
  // The tag is expected on the first child, not on the object that holds the Prop.
  for (auto* prop : heaps) EXPECT_TRUE(prop->transform().GetChild(0)->gameObject().CompareTag("FurHeap"));

  auto* line = finish->GetComponentInChildren<game::FinishLine>();
  ASSERT_NE(line, nullptr);
  ASSERT_GE(line->effects.size(), 2u);
  for (auto& effect : line->effects) {
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->activeSelf()) << "confetti waits for the runner";
    EXPECT_NE(effect->GetComponent<engine::ParticleSystem>(), nullptr);
  }
  // Searched at any depth, unlike SP and EP, which are looked up with Find.
  EXPECT_NE(finish->transform().FindInDescendants("Finish"), nullptr)
      << "the finish trigger of g_finish is kept";
  // The finish group is left out: tiled floors are required of the other three only.
  for (auto* g : {sliding, boxes, props}) EXPECT_FALSE(g->GetComponentsInChildren<game::MapTiling>().empty());
}

// Inspects the prefab's own root without instantiating it, so no component has run and the values
// are those stored in the asset.
TEST_F(ShippedGroups, TheRunnerTemplateCarriesItsShieldBladeAndBoard) {
  auto prefab = catalogue.LoadAs<engine::PrefabAsset>("Player.prefab");
  ASSERT_TRUE(prefab) << prefab.error();
  const engine::GameObject& root = *prefab.value()->root();
  // Each string serves as both the child's name and its tag. The name finds the part here, while
  // the tag is checked separately, so renaming one without the other fails.
  for (const char* tag : {"PlayerShield", "Slice"}) {
    engine::Transform* part = root.transform().Find(tag);
    ASSERT_NE(part, nullptr) << tag;
    EXPECT_TRUE(part->gameObject().CompareTag(tag));
    // A body of its own, so what it touches is not taken for the runner's own contacts.
    auto* body = part->gameObject().GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr) << tag;
    // Kinematic, so gravity and impacts do not carry the part away from the runner it is attached
    // to.
    EXPECT_TRUE(body->isKinematic);
    EXPECT_TRUE(part->gameObject().GetComponent<engine::BoxCollider>()->isTrigger);
  }
  EXPECT_NE(root.transform().FindInDescendants("Trail"), nullptr) << "the blade shown while swinging";
  EXPECT_NE(root.transform().Find("SlidingPlate"), nullptr);
}

}  // namespace
}  // namespace tracktest
