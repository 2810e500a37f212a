// Ray casts: closest hit and all hits, layer masks, distance limits, triggers, starting inside.
#include "engine/core/Layers.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

// The three boxes stand one behind another on the same ray, so each filter changes which one is
// met first: near at 4.5, gate at 6.5, far at 9.5. SetUp runs no step, so tests query colliders
// that have not been simulated yet.
class RaycastTest : public PhysicsTest {
 protected:
  // Along +z from the origin: a ground-layer wall at z 5 (front face 4.5), an obstacle-layer wall at
  // z 10 (front face 9.5) and a default-layer trigger at z 7 (front face 6.5).
  void SetUp() override {
    near = Box("near", Vec3(0, 0, 5), Vec3(4, 4, 1));
    near->SetLayer(Layers::NameToLayer("Ground"));
    far = Box("far", Vec3(0, 0, 10), Vec3(4, 4, 1));
    far->SetLayer(Layers::NameToLayer("Obstacle"));
    // No layer is set here, which leaves the gate on the default layer, and the last argument
    // makes it a trigger. It can thus be filtered out by mask or by trigger mode.
    gate = Box("gate", Vec3(0, 0, 7), Vec3(4, 4, 1), true);
  }
  GameObject* near = nullptr;
  GameObject* far = nullptr;
  GameObject* gate = nullptr;
};

// One query and its answer. The distance is not checked when expected is empty.
struct RayCase {
  const char* name;
  float maxDistance;
  std::vector<std::string> layers;  // empty = all
  QueryTriggerInteraction triggers;
  const char* expected;  // closest object, or "" for no hit
  float distance;
};

class RaycastTable : public RaycastTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTable, ClosestHit) {
  const RayCase& c = GetParam();
  int mask = Physics::kAllLayers;
  if (!c.layers.empty()) {
    mask = 0;
    // Each layer index becomes one bit, so several names are joined by OR. An empty list never
    // gets here and keeps the all-layers mask, since a mask of 0 would match nothing.
    for (const auto& l : c.layers) mask |= 1 << Layers::NameToLayer(l);
  }
  RaycastHit hit;
  // The direction has length 2 on purpose: distances must still come out in world units, 4.5 for
  // the near wall and not 2.25.
  bool found = Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 2), &hit, c.maxDistance, mask, c.triggers);
  // Fatal on a mismatch, because the checks below dereference hit.collider, which is meaningful
  // only after a hit.
  ASSERT_EQ(found, std::string(c.expected) != "");
  if (!found) return;
  EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  // These boxes have no rigid body, so the hit's transform is the collider's own. With a body it
  // is the body's transform.
  EXPECT_EQ(hit.transform(), &hit.collider->transform());
}

// The limits 4.4 and 4.51 bracket the near face at 4.5. The UseGlobal rows do not depend on the
// global trigger setting, because the gate is behind the near wall, out of reach or off the mask
// in each of them.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTable,
    ::testing::Values(
        RayCase{"AllLayers", Physics::kInfinity, {}, QueryTriggerInteraction::UseGlobal, "near", 4.5f},
        RayCase{"ShortOfTheFirstWall", 4.4f, {}, QueryTriggerInteraction::UseGlobal, "", 0},
        RayCase{"JustReachingIt", 4.51f, {}, QueryTriggerInteraction::UseGlobal, "near", 4.5f},
        RayCase{"GroundOnly", 100, {"Ground"}, QueryTriggerInteraction::UseGlobal, "near", 4.5f},
        RayCase{
            "ObstacleOnlySeesThroughGround", 100, {"Obstacle"}, QueryTriggerInteraction::Ignore, "far", 9.5f},
        RayCase{"ObstacleOrDefaultMeetsTheTrigger",
                100,
                {"Obstacle", "Default"},
                QueryTriggerInteraction::Collide,
                "gate",
                6.5f},
        RayCase{
            "TriggersIgnored", 100, {"Obstacle", "Default"}, QueryTriggerInteraction::Ignore, "far", 9.5f},
        RayCase{"ObstacleButTooShort", 9.0f, {"Obstacle"}, QueryTriggerInteraction::Ignore, "", 0},
        RayCase{"NoLayers", 100, {"Player"}, QueryTriggerInteraction::Collide, "", 0},
        RayCase{"TriggersOnlyLookPastTheWalls", 100, {}, QueryTriggerInteraction::Only, "gate", 6.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, AllHitsNearestFirstOncePerCollider) {
  auto hits = Physics::RaycastAll(Vec3(0, 0, 0), Vec3(0, 0, 1), 100);
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.collider->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"near", "gate", "far"}));
  // A length of 8 stops short of the far face at 9.5, and Ignore drops the gate at 6.5, so just
  // the near wall is left.
  EXPECT_EQ(Physics::RaycastAll(Vec3(0, 0, 0), Vec3(0, 0, 1), 8, Physics::kAllLayers,
                                QueryTriggerInteraction::Ignore)
                .size(),
            1u);
}

TEST_F(RaycastTest, QueriesSeeCollidersEnabledOrDisabledSinceTheLastStep) {
  // No step has run yet: the colliders made in SetUp are already seen.
  EXPECT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 5.0f));
  near->GetComponent<BoxCollider>()->SetEnabled(false);
  RaycastHit hit;
  // No step runs between the disabling and this query, so the change must be picked up by the
  // query itself. Triggers are ignored because the gate would otherwise be the closest hit.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), &hit, 100, Physics::kAllLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "far");
}

TEST_F(RaycastTest, ABodysChildColliderIsReportedWithItsBody) {
  GameObject* cart = w.Make("cart");
  cart->transform().SetPosition(Vec3(0, 10, 0));
  auto* rb = cart->AddComponent<Rigidbody>();
  // Without gravity the cart stays at y = 10 through the step, level with the ray and well above
  // the walls from SetUp.
  rb->useGravity = false;
  GameObject* seat = Box("seat", Vec3(0, 10, 3), Vec3(1, 1, 1), false, cart);
  StepFixed(1);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, 0, 1), &hit, 10));
  EXPECT_EQ(hit.collider, seat->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody(), rb);
  // The collider is the seat's but the transform is the cart's, since the seat belongs to the
  // cart's body. Its front face is at 3 - 0.5 = 2.5.
  EXPECT_EQ(hit.transform(), &cart->transform());
  EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST_F(RaycastTest, ARayStartingInsideAColliderDoesNotReportIt) {
  // Inside the near wall, and inside a sphere, a capsule and a hull placed around a second origin.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 5), Vec3(0, 0, 1), &hit, 100, Physics::kAllLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "far");
  // 50 units along x is far outside the walls, which reach only 2 units from the axis, so they
  // cannot block the second ray.
  Vec3 origin(50, 0, 0);
  Sphere("ball", origin, 1);
  GameObject* pill = w.Make("pill");
  pill->transform().SetPosition(origin + Vec3(0, 0, 0.5f));
  pill->AddComponent<CapsuleCollider>()->direction = 2;
  GameObject* hull = w.Make("hull");
  hull->transform().SetPosition(origin);
  // The four points enclose the origin: at z = 0 the hull's cross-section still spans -0.6 to 0.6
  // in y.
  hull->AddComponent<MeshCollider>()->points = {Vec3(-1, -1, -1), Vec3(1, -1, -1), Vec3(0, 1, -1),
                                                Vec3(0, 0, 1.5f)};
  Box("target", origin + Vec3(0, 0, 6), Vec3(1, 1, 1));
  ASSERT_TRUE(Physics::Raycast(origin, Vec3(0, 0, 1), &hit, 100));
  EXPECT_EQ(hit.collider->gameObject().name(), "target");
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

// A zero direction cannot be normalised and a NaN origin gives no usable distance. Such input has
// to come back as a plain miss, as do zero and negative lengths.
TEST_F(RaycastTest, DegenerateRaysFindNothing) {
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 0), 100.0f));
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), 0.0f));
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 0, 0), Vec3(0, 0, 1), -5.0f));
  EXPECT_FALSE(Physics::Raycast(Vec3(NAN, 0, 0), Vec3(0, 0, 1), 100.0f));
}

}  // namespace
}  // namespace physicstest
