// How contact calls are delivered: order within a step, disabled receivers, handlers that change
// physics, and worlds or systems going away with contacts open.
#include "engine/core/TypeOf.h"
#include "engine/physics/PhysicsSystem.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

// Switches a collider off from inside a contact call.
class Switcher : public Component {
  ENGINE_COMPONENT(Switcher, Component)
 public:
  // Runs while the step is still delivering its calls, so the other collider is disabled in the
  // middle of dispatch.
  void OnTriggerEnter(Collider* other) override { other->SetEnabled(false); }
};
ENGINE_DEFINE_COMPONENT(Switcher)

TEST_F(PhysicsTest, WithinAStepExitsComeFirstThenEntersThenStays) {
  Ground();
  // Two gates back to back: the runner (front 0.5 ahead of its centre) leaves the first and enters
  // the second in one step, while still touching the ground.
  Box("first", Vec3(0, 1, 1.0f), Vec3(2, 2, 0.9f), true);
  // The gap between the gates, z 1.45 to 2.45, equals the runner's depth of 1. At step 19 (z 1.9)
  // its back is at 1.4 and its front at 2.4, so it is still in the first gate and short of the
  // second; one more step of 0.1 changes both.
  Box("second", Vec3(0, 1, 2.95f), Vec3(2, 2, 1), true);
  GameObject* runner = CapsuleBody("runner", Vec3(0, 1, 0));
  runner->AddComponent<VelocityDriver>()->velocity = Vec3(0, 0, 5);
  Listen(runner);
  StepFixed(30);
  // The back of the runner leaves "first" (z 1.45) and its front reaches "second" (z 2.45) once
  // z > 1.95: both at step 20 (z 2.0).
  std::vector<std::string> step20;
  // The "@" belongs to the suffix, so a step such as 120 would not match.
  for (const auto& l : log) {
    if (l.ends_with("@20")) step20.push_back(l);
  }
  EXPECT_EQ(step20,
            (std::vector<std::string>{"runner:TriggerExit first @20", "runner:TriggerEnter second @20",
                                      "runner:CollisionStay ground @20"}));
}

TEST_F(PhysicsTest, DisabledComponentsStillHearContactsSoTheyCanWakeUp) {
  Ground();
  GameObject* pad = Box("pad", Vec3(0, 0.5f, 0), Vec3(2, 1, 2), true);
  // Only the listening component is disabled; the pad's collider stays on and goes on finding
  // contacts.
  Listen(pad)->SetEnabled(false);
  GameObject* crate = Box("crate", Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
  crate->AddComponent<Rigidbody>();
  StepFixed(2);
  EXPECT_EQ(Lines("pad:TriggerEnter crate"), std::vector<std::string>{"pad:TriggerEnter crate @1"});
}

TEST_F(PhysicsTest, AColliderSwitchedOffByAContactCallEndsAtTheNextStep) {
  Ground();
  GameObject* coin = Box("coin", Vec3(0, 1, 2), Vec3(0.5f, 0.5f, 0.5f), true);
  Listen(coin);
  GameObject* runner = CapsuleBody("runner", Vec3(0, 1, 0));
  runner->AddComponent<VelocityDriver>()->velocity = Vec3(0, 0, 5);
  // Added before the listener, yet the runner's log must still receive the enter call for the coin
  // that was just switched off.
  runner->AddComponent<Switcher>();
  Listen(runner);
  StepFixed(40);
  // Front 0.5 ahead reaches the coin's face at z 1.75 once z > 1.25: step 13.
  EXPECT_EQ(Lines("coin"),
            (std::vector<std::string>{"coin:TriggerEnter runner @13", "runner:TriggerEnter coin @13",
                                      "coin:TriggerExit runner @14", "runner:TriggerExit coin @14"}));
}

TEST_F(PhysicsTest, TearingDownAWorldWithOpenContactsCallsNothing) {
  // A separate world on the heap lets the test choose the moment of destruction while the
  // fixture's own world and log live on.
  auto* world = new testing_support::TestWorld();
  GameObject* pad = (*world)->CreateGameObject("pad");
  pad->AddComponent<BoxCollider>()->isTrigger = true;
  pad->AddComponent<ContactLog>();
  GameObject* crate = (*world)->CreateGameObject("crate");
  crate->AddComponent<BoxCollider>();
  // Without gravity the crate stays inside the pad, which keeps the contact open until the world
  // is deleted.
  crate->AddComponent<Rigidbody>()->useGravity = false;
  crate->AddComponent<ContactLog>();
  for (int i = 0; i < 3; ++i) (*world)->StepFrame(0.02f);
  // Shows that contacts really were reported; otherwise an empty log after the deletion would
  // prove nothing.
  ASSERT_FALSE(log.empty());
  log.clear();
  delete world;
  EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
}

TEST_F(PhysicsTest, RemovingThePhysicsSystemLeavesCollidersHarmless) {
  GameObject* pad = Box("pad", Vec3(0, 0, 0), Vec3(1, 1, 1), true);
  GameObject* crate = Box("crate", Vec3(0, 0, 0), Vec3(1, 1, 1));
  crate->AddComponent<Rigidbody>();
  Listen(pad);
  StepFixed(2);
  // Removed while the pad and crate still overlap. The calls that follow then disable, change and
  // destroy components that had been taking part in the simulation.
  w->RemoveSystem(PhysicsSystem::Of(w.world()));
  EXPECT_EQ(PhysicsSystem::Of(w.world()), nullptr);
  StepFixed(2);
  pad->GetComponent<BoxCollider>()->SetEnabled(false);
  crate->GetComponent<Rigidbody>()->SetVelocity(Vec3(1, 0, 0));
  // The body must keep and return its velocity with no system behind it.
  EXPECT_EQ(crate->GetComponent<Rigidbody>()->velocity(), Vec3(1, 0, 0));
  w->Destroy(crate);
  StepFixed(1);
  testing_support::LogCapture capture;
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f));
}

TEST_F(PhysicsTest, OverlapQueriesFindCollidersByLayerAndTriggerSetting) {
  Box("wall", Vec3(0, 0, 0), Vec3(1, 1, 1));
  Box("gate", Vec3(3, 0, 0), Vec3(1, 1, 1), true);
  Sphere("ball", Vec3(0, 0, 3), 0.5f)->SetLayer(9);
  // Keeps the order of the query's results, so the comparisons below also check that colliders
  // come back in the order they were created.
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject().name());
    return out;
  };
  // The centre is 1.0 from both the wall's face at x 0.5 and the gate's at 2.5, so radius 1.1
  // touches both and 0.9 touches neither.
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(1.5f, 0, 0), 1.1f)),
            (std::vector<std::string>{"wall", "gate"}));
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(1.5f, 0, 0), 1.1f, Physics::kAllLayers,
                                         QueryTriggerInteraction::Ignore)),
            std::vector<std::string>{"wall"});
  EXPECT_TRUE(Physics::OverlapSphere(Vec3(1.5f, 0, 0), 0.9f).empty());
  // The box is given by half extents: it spans z 0.3 to 2.7 and so meets the wall, which ends at
  // 0.5, and the ball, which starts at 2.5. Read as a full size it would span 0.9 to 2.1 and miss
  // both.
  EXPECT_EQ(names(Physics::OverlapBox(Vec3(0, 0, 1.5f), Vec3(0.2f, 0.2f, 1.2f), math::Identity())),
            (std::vector<std::string>{"wall", "ball"}));
  EXPECT_EQ(names(Physics::OverlapBox(Vec3(0, 0, 1.5f), Vec3(0.2f, 0.2f, 1.2f), math::Identity(), 1 << 9)),
            std::vector<std::string>{"ball"});
  // A long thin box turned 90 degrees about y reaches along x instead.
  EXPECT_EQ(names(Physics::OverlapBox(Vec3(1.5f, 0, 0), Vec3(0.2f, 0.2f, 1.2f), math::Euler(Vec3(0, 90, 0)))),
            (std::vector<std::string>{"wall", "gate"}));
}

TEST_F(PhysicsTest, TriggerOnlyQueriesPassOverSolidsAndBodies) {
  Box("wall", Vec3(0, 0, 0), Vec3(1, 1, 1));
  Box("gate", Vec3(3, 0, 0), Vec3(1, 1, 1), true);
  GameObject* cart = w.Make("cart");
  cart->transform().SetPosition(Vec3(0, 0, 6));
  cart->AddComponent<Rigidbody>()->useGravity = false;
  // Seat and sensor fill the same space on one body, so the trigger setting alone decides which of
  // them a query returns.
  Box("seat", Vec3(0, 0, 6), Vec3(1, 1, 1), false, cart);
  Box("sensor", Vec3(0, 0, 6), Vec3(1, 1, 1), true, cart);
  StepFixed(1);
  auto names = [](const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject().name());
    return out;
  };
  const auto only = QueryTriggerInteraction::Only;
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(1.5f, 0, 0), 1.1f, Physics::kAllLayers, only)),
            std::vector<std::string>{"gate"});
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 0, 6), 0.8f, Physics::kAllLayers, only)),
            std::vector<std::string>{"sensor"});
  EXPECT_EQ(names(Physics::OverlapSphere(Vec3(0, 0, 6), 0.8f)), (std::vector<std::string>{"seat", "sensor"}));
  // This box lies wholly inside the wall, so an empty result means the solid was filtered out, not
  // missed.
  EXPECT_TRUE(
      Physics::OverlapBox(Vec3(0, 0, 0), Vec3(0.4f), math::Identity(), Physics::kAllLayers, only).empty());
  RaycastHit hit;
  // The ray runs through the solid wall at the origin and must go on to the sensor's face at z
  // 5.5, where the equally near seat is passed over too.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, -5), Vec3(0, 0, 1), &hit, 100, Physics::kAllLayers, only));
  EXPECT_EQ(hit.collider->gameObject().name(), "sensor");
  // Along x the ray crosses the wall and then the gate; only the gate counts.
  EXPECT_EQ(Physics::RaycastAll(Vec3(-5, 0, 0), Vec3(1, 0, 0), 100, Physics::kAllLayers, only).size(), 1u);
}

}  // namespace
}  // namespace physicstest
