// The world's enabled renderers as its render system keeps them: every enable, disable, deactivation
// and destruction is reflected at once, whatever the order, and the system can come and go.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>

#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Compares the render system's own list of renderers with what a search of the world finds. Both
// sides are turned into sets, so the order in which the system keeps its renderers does not
// matter. One test applies thousands of random changes to a small hierarchy; the other adds and
// removes the system itself around existing renderers.
std::set<Renderer*> Drawn(const RenderSystem& system) {
  const auto& all = system.renderers().all();
  return {all.begin(), all.end()};
}

// The reference side: it asks the world afresh on each call and does not go through the render
// system.
std::set<Renderer*> Enabled(World& world) {
  auto found = world.FindObjectsOfType<Renderer>();
  return {found.begin(), found.end()};
}

MeshRenderer* Strand(testing_support::TestWorld& w, GameObject* parent = nullptr) {
  GameObject* go = w.Make("strand", parent);
  go->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Get(PrimitiveType::Box));
  return go->AddComponent<MeshRenderer>();
}

TEST(RendererSet, FollowsEveryChangeInAnyOrder) {
  testing_support::TestWorld w;
  RenderSystem* system = w->GetSystem<RenderSystem>();
  ASSERT_NE(system, nullptr);
  GameObject* groups[4];
  for (auto*& g : groups) g = w.Make("group");
  std::vector<MeshRenderer*> live;
  for (int i = 0; i < 200; ++i) live.push_back(Strand(w, groups[i % 4]));
  // A fixed seed repeats the same sequence on every run, so a reported step can be reached again.
  std::mt19937 rng(11);
  for (int step = 0; step < 3000; ++step) {
    int op = static_cast<int>(rng() % 5);
    // Only creation is possible without renderers; this also keeps the switch from using the null
    // r.
    if (live.empty()) op = 4;
    MeshRenderer* r = live.empty() ? nullptr : live[rng() % live.size()];
    switch (op) {
      case 0:
        r->SetEnabled(!r->enabled());
        break;
      case 1:
        // Flips the object's own flag, while case 2 flips its group's. A renderer can thus be
        // switched off by itself, its object, its parent or several at once.
        r->gameObject().SetActive(!r->gameObject().activeSelf());
        break;
      case 2: {
        GameObject* g = groups[rng() % 4];
        g->SetActive(!g->activeSelf());
        break;
      }
      case 3:
        w->DestroyImmediate(&r->gameObject());
        // The object is gone, but its pointer value is only compared here, not followed.
        live.erase(std::find(live.begin(), live.end(), r));
        break;
      default:
        // The new strand may land in a group that is inactive at the time.
        live.push_back(Strand(w, groups[rng() % 4]));
        break;
    }
    if (step % 50 == 0) {
      ASSERT_EQ(Drawn(*system), Enabled(w.world())) << "after step " << step;
    }
  }
  // The last check in the loop is at step 2950, so this one covers the remaining 49 steps.
  EXPECT_EQ(Drawn(*system), Enabled(w.world()));
  // Two empty sets would also be equal; this makes sure the comparison had something to compare.
  EXPECT_FALSE(Enabled(w.world()).empty());
}

TEST(RendererSet, ASystemAddedLaterTakesInWhatIsEnabledAndOneRemovedIsForgotten) {
  testing_support::TestWorld w;
  // The test world comes with a render system; it goes first so that both renderers are created
  // without one.
  w->RemoveSystem(w->GetSystem<RenderSystem>());
  MeshRenderer* on = Strand(w);
  MeshRenderer* off = Strand(w);
  off->SetEnabled(false);
  auto system = std::make_shared<RenderSystem>(w.world());
  w->AddSystem(system);
  EXPECT_EQ(Drawn(*system), (std::set<Renderer*>{on}));
  // A renderer skipped when the system was added must still join once enabled.
  off->SetEnabled(true);
  EXPECT_EQ(Drawn(*system), (std::set<Renderer*>{on, off}));
  w->RemoveSystem(system.get());
  // Drops the test's own reference after the world has let go of the system.
  system.reset();
  // The renderers no longer point into the system that is gone.
  on->SetEnabled(false);
  w->DestroyImmediate(&off->gameObject());
  auto again = std::make_shared<RenderSystem>(w.world());
  w->AddSystem(again);
  // One renderer is disabled and the other destroyed, so the new system has nothing to take in.
  EXPECT_TRUE(Drawn(*again).empty());
  on->SetEnabled(true);
  EXPECT_EQ(Drawn(*again), (std::set<Renderer*>{on}));
}

}  // namespace
}  // namespace engine
