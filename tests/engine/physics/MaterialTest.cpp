// Physics materials: friction and bounce combine rules, switching materials at run time.
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

// Values 0.2 and 0.8 are chosen so that each rule gives its own number: average 0.5, minimum 0.2,
// multiply 0.16, maximum 0.8.
struct CombineCase {
  PhysicMaterialCombine a, b;
  float expected;  // for values 0.2 and 0.8
};

// Together the rows fix the ranking Average, Minimum, Multiply, Maximum from lowest to highest:
// Average with Minimum gives 0.2, Minimum with Multiply gives 0.16, Maximum with Multiply gives
// 0.8.
TEST(PhysicMaterialCombine, TheHigherRuleWins) {
  using C = PhysicMaterialCombine;
  const CombineCase cases[] = {{C::Average, C::Average, 0.5f},   {C::Average, C::Minimum, 0.2f},
                               {C::Maximum, C::Minimum, 0.8f},   {C::Multiply, C::Average, 0.16f},
                               {C::Minimum, C::Multiply, 0.16f}, {C::Maximum, C::Multiply, 0.8f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(PhysicMaterial::Combine(0.2f, c.a, 0.8f, c.b), c.expected, 1e-6f);
    // Each value moves together with its rule, so the result must not depend on which collider is
    // passed first.
    EXPECT_NEAR(PhysicMaterial::Combine(0.8f, c.b, 0.2f, c.a), c.expected, 1e-6f);
  }
}

TEST_F(PhysicsTest, SwitchingBetweenZeroFrictionAndNormalMaterialsAtRunTime) {
  Ground();
  GameObject* crate = Box("crate", Vec3(0, 0.5f, -80), Vec3(1, 1, 1));
  auto* rb = crate->AddComponent<Rigidbody>();
  rb->constraints = RigidbodyConstraints::FreezeRotation;  // slides without tipping, as a runner does
  auto zero = PhysicMaterial::Make(0, 0, PhysicMaterialCombine::Minimum);
  auto grippy = PhysicMaterial::Make(1, 0, PhysicMaterialCombine::Maximum);
  auto* box = crate->GetComponent<BoxCollider>();
  box->material = zero;
  StepFixed(2);
  rb->SetVelocity(Vec3(0, 0, 5));
  StepFixed(50);
  EXPECT_NEAR(rb->velocity().z, 5, 0.01f);  // slides freely
  box->material = grippy;
  StepFixed(50);
  EXPECT_NEAR(rb->velocity().z, 0, 0.01f);  // friction 1 stops it within 0.51 s
  // Editing the shared asset itself also takes effect.
  grippy->dynamicFriction = 0;
  // The rule has to change along with the friction: under Maximum, a friction of 0 would lose to
  // any positive friction of the ground.
  grippy->frictionCombine = PhysicMaterialCombine::Minimum;
  rb->SetVelocity(Vec3(0, 0, 5));
  StepFixed(25);
  EXPECT_NEAR(rb->velocity().z, 5, 0.01f);
}

TEST_F(PhysicsTest, ARunnerOnZeroFrictionStaysOnTheFloorAndKeepsItsSpeed) {
  // The runner's capsule (radius 0.3, 1.9 high, feet at its origin) driven at 6 units a second, with a
  // zero-friction material under each combine rule, on one long floor, on a floor of short segments
  // and on a floor with a grippy material of its own. Each lane is 10 units from the next.
  struct Lane {
    PhysicMaterialCombine rule;
    int floor;  // 0 one box, 1 segments, 2 grippy box
    GameObject* runner = nullptr;
  };
  std::vector<Lane> lanes;
  for (PhysicMaterialCombine rule :
       {PhysicMaterialCombine::Average, PhysicMaterialCombine::Minimum, PhysicMaterialCombine::Multiply}) {
    for (int floor = 0; floor < 3; ++floor) lanes.push_back({rule, floor});
  }
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    Lane& lane = lanes[i];
    const float x = static_cast<float>(i) * 10;
    if (lane.floor == 1) {
      for (int s = 0; s < 10; ++s) Box("segment", Vec3(x, -0.5f, static_cast<float>(s) * 5), Vec3(4, 1, 5));
    } else {
      GameObject* ground = Box("ground", Vec3(x, -0.5f, 0), Vec3(4, 1, 200));
      if (lane.floor == 2) ground->GetComponent<Collider>()->material = PhysicMaterial::Make(0.6f);
    }
    lane.runner = w.Make("runner");
    lane.runner->transform().SetPosition(Vec3(x, 0.02f, 0));
    auto* capsule = lane.runner->AddComponent<CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.9f;
    capsule->center = Vec3(0, 0.95f, 0);
    capsule->material = PhysicMaterial::Make(0, 0, lane.rule);
    lane.runner->AddComponent<Rigidbody>()->constraints = RigidbodyConstraints::FreezeRotation;
    lane.runner->AddComponent<VelocityDriver>()->velocity = Vec3(0, 0, 6);
  }
  StepFixed(150);
  for (const Lane& lane : lanes) {
    SCOPED_TRACE(testing::Message() << "rule " << static_cast<int>(lane.rule) << ", floor " << lane.floor);
    Vec3 p = lane.runner->transform().position();
    EXPECT_NEAR(p.y, 0, 0.1f) << "on the floor, not through it";
    // Friction only where neither side asks for less: Average with a grippy floor still drags.
    const bool drags = lane.rule == PhysicMaterialCombine::Average;
    if (drags) {
      EXPECT_GT(p.z, 15.0f);
    } else {
      EXPECT_NEAR(p.z, 18, 0.1f) << "the whole 6 units a second";
    }
  }
}

TEST_F(PhysicsTest, BouncinessReturnsTheFall) {
  GameObject* floor = Ground();
  floor->GetComponent<Collider>()->material = PhysicMaterial::Make(0.6f, 1, PhysicMaterialCombine::Average);
  GameObject* ball = Sphere("ball", Vec3(0, 3.5f, 0), 0.5f);
  ball->GetComponent<Collider>()->material = PhysicMaterial::Make(0.6f, 1);
  ball->GetComponent<Collider>()->material->bounceCombine = PhysicMaterialCombine::Maximum;
  ball->AddComponent<Rigidbody>();
  float highest = 0;
  bool fell = false;
  // 75 steps are 1.5 s. The centre drops 3 units in about 0.78 s and needs as long to climb back,
  // so the loop ends just short of the top.
  for (int i = 0; i < 75; ++i) {
    StepFixed(1);
    float y = ball->transform().position().y;
    if (y < 1) fell = true;
    // Heights count only after the fall; otherwise the starting 3.5 would pass the check without a
    // bounce.
    if (fell) highest = std::max(highest, y);
  }
  EXPECT_TRUE(fell);
  EXPECT_GT(highest, 3.0f);  // back up close to where it started
}

}  // namespace
}  // namespace physicstest
