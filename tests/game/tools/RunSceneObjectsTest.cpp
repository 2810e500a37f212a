// The run scene's blade, size gates and hair strands, with a stand-in for the scene's controller.
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/TypeOf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameTypes.h"
#include "game/runner/tools/ChangeDoor.h"
#include "game/runner/tools/Cutter.h"
#include "game/runner/tools/Hair.h"
#include "game/runner/tools/RunSceneSeams.h"
#include "tests/support/TestWorld.h"

namespace {

// Takes the place of the scene's controller and adds up the credits it receives, so a test can
// tell one credit from two.
class TipsProbe : public engine::Component, public game::RunSceneTips {
  ENGINE_COMPONENT(TipsProbe, engine::Component)
 public:
  int credited = 0;
  void ShowTips(int furCount) override { credited += furCount; }
};
ENGINE_DEFINE_COMPONENT(TipsProbe)

class RunSceneObjects : public ::testing::Test {
 protected:
  // The world `w` is built before this body runs, so the types are registered after the world
  // exists but before a test adds components. This happens again for each test, on the one global
  // registry.
  RunSceneObjects() {
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    engine::TypeRegistry::Global().Add<TipsProbe>();
  }
  testing_support::TestWorld w;
};

// The visible blade grows along its own y axis while the box grows along z, so the two axes are
// checked separately.
TEST_F(RunSceneObjects, ACutterStretchesItsBoxAlongItsLengthOnly) {
  engine::GameObject* blade = w.Make("blade");
  engine::GameObject* look = w.Make("look", blade);
  blade->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.size = {0.2f, 0.1f, 1.0f}; });
  auto* cutter =
      blade->AddComponent<game::Cutter>([&](game::Cutter& c) { c.changeNode = &look->transform(); });
  w.Step();
  cutter->OnChangeScale(1.5f);
  // Factors multiply: 1.5 times 2 gives 3, where simply setting the scale would leave 2. The box
  // length follows from 1.0 to 3.
  cutter->OnChangeScale(2);
  EXPECT_FLOAT_EQ(look->transform().localScale().y, 3);
  EXPECT_FLOAT_EQ(look->transform().localScale().x, 1);
  const engine::Vec3 size = blade->GetComponent<engine::BoxCollider>()->size;
  EXPECT_FLOAT_EQ(size.x, 0.2f);
  EXPECT_FLOAT_EQ(size.y, 0.1f);
  EXPECT_FLOAT_EQ(size.z, 3);
}

TEST_F(RunSceneObjects, CrossingAGateClosesItAndItsNeighbour) {
  engine::GameObject* pair = w.Make("pair");
  engine::GameObject* left = w.Make("left", pair);
  engine::GameObject* right = w.Make("right", pair);
  for (auto* g : {left, right})
    g->AddComponent<engine::BoxCollider>([](engine::BoxCollider& b) { b.isTrigger = true; });
  // Only the left side carries the gate component. The right side is a plain box, so it can be
  // closed only by the left one reaching its neighbour.
  auto* gate = left->AddComponent<game::ChangeDoor>([](game::ChangeDoor& d) { d.scale = 1.5f; });
  w.Step();
  gate->OnCross();
  const int noCollision = engine::Layers::NameToLayer("NoCollison");
  for (auto* g : {left, right}) {
    EXPECT_EQ(g->layer(), noCollision) << g->name();
    EXPECT_FALSE(g->GetComponent<engine::BoxCollider>()->enabled()) << g->name();
  }
}

// Covers one strand from a contact that must be ignored, through the cut, to the end of the flying
// tip.
TEST_F(RunSceneObjects, ARazorCutsAStrandOnceItsTipFliesAndTheSceneIsCredited) {
  // Nothing passes the probe to the strand, which has to find it in the scene by itself.
  auto* probe = w.Make("RunGame")->AddComponent<TipsProbe>();
  engine::GameObject* row = w.Make("row");
  engine::GameObject* strand = w.Make("strand", row);
  strand->transform().SetLocalPosition({1, 0, 2});
  engine::GameObject* stem = w.Make("stem", strand);
  engine::GameObject* tip = w.Make("tip", strand);
  strand->AddComponent<engine::CapsuleCollider>([](engine::CapsuleCollider& c) { c.isTrigger = true; });
  auto* hair = strand->AddComponent<game::Hair>([&](game::Hair& h) { h.topHair = &tip->transform(); });
  engine::GameObject* blade = w.Make("blade");
  // The tag is what sets the blade apart from the hand, whose box is otherwise the same kind of
  // collider.
  blade->SetTag("Razor");
  auto* razor = blade->AddComponent<engine::BoxCollider>();
  engine::GameObject* hand = w.Make("hand");
  auto* other = hand->AddComponent<engine::BoxCollider>();
  w.Step();

  hair->OnTriggerEnter(other);
  EXPECT_FALSE(hair->IsCut()) << "only the blade cuts";
  hair->OnTriggerEnter(razor);
  // A second contact must not credit the strand again, so the total below stays at 1.
  hair->OnTriggerEnter(razor);
  EXPECT_EQ(probe->credited, 1);
  EXPECT_FALSE(tip->activeSelf());
  EXPECT_TRUE(stem->activeSelf()) << "the stump stays";
  EXPECT_FALSE(strand->GetComponent<engine::CapsuleCollider>()->enabled());

  w.Step();
  // The flying piece is a second child of the row, next to the strand. The size is asserted first
  // because the next line takes the child at index 1.
  ASSERT_EQ(row->transform().childCount(), 2);
  engine::GameObject& flying = row->transform().GetChild(1)->gameObject();
  EXPECT_TRUE(flying.GetComponent<engine::Rigidbody>());
  // The piece falls with a body but without the strand's trigger, so it cannot be cut again.
  EXPECT_FALSE(flying.GetComponent<engine::CapsuleCollider>());
  // The piece holds both parts, with the opposite one hidden: the strand keeps its stem and the
  // piece shows its tip.
  EXPECT_FALSE(flying.transform().Find("stem")->gameObject().activeSelf()) << "only the tip flies";
  EXPECT_TRUE(flying.transform().Find("tip")->gameObject().activeSelf());
  w.RunFor(1);
  EXPECT_EQ(row->transform().childCount(), 1) << "the tip is gone after 0.8 s";
}

}  // namespace
