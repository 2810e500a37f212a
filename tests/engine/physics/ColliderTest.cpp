// Collider geometry: world bounds, convex meshes, scale, run-time size changes and bad authored values.
#include "engine/core/TypeOf.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

// Compares the distance between the points, not each component. A NaN in either vector makes the
// comparison false, so it fails the check instead of slipping through.
bool Near(const Vec3& a, const Vec3& b, float tol = 1e-4f) { return glm::length(a - b) <= tol; }

// One row of the bounds table. The pose is applied before make runs, and euler is in degrees. The
// expected extents are half sizes along the world axes.
struct BoundsCase {
  const char* name;
  std::function<Collider*(GameObject*)> make;
  Vec3 position;
  Vec3 euler;
  Vec3 scale;
  Vec3 center;   // expected
  Vec3 extents;  // expected
};

class BoundsTable : public PhysicsTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(BoundsTable, WorldBoundsFollowPoseScaleAndCentre) {
  const BoundsCase& c = GetParam();
  GameObject* go = w.Make("thing");
  go->transform().SetPosition(c.position);
  go->transform().SetEulerAngles(c.euler);
  go->transform().SetLocalScale(c.scale);
  Collider* collider = c.make(go);
  // Read without stepping the physics, so the bounds must already reflect the pose set just above.
  Bounds b = collider->bounds();
  EXPECT_TRUE(Near(b.center, c.center))
      << ::testing::PrintToString(std::vector<float>{b.center.x, b.center.y, b.center.z});
  EXPECT_TRUE(Near(b.extents, c.extents))
      << ::testing::PrintToString(std::vector<float>{b.extents.x, b.extents.y, b.extents.z});
  // Disabled colliders still report where they are (tools measure areas with them).
  collider->SetEnabled(false);
  // Compared with the bounds read while enabled, not with the table, so disabling must leave the
  // result unchanged.
  EXPECT_EQ(collider->bounds(), b);
}

// The size is a full size, so unscaled extents are (1, 2, 3). The centre is a local offset and
// follows the object: at (1, 2, 3) it lands on (1, 3, 3), and a y scale of 0.5 brings it down from
// 1 to 0.5.
Collider* MakeBox(GameObject* go) {
  auto* b = go->AddComponent<BoxCollider>();
  b->size = Vec3(2, 4, 6);
  b->center = Vec3(0, 1, 0);
  return b;
}
Collider* MakeCapsuleAlongX(GameObject* go) {
  auto* c = go->AddComponent<CapsuleCollider>();
  c->radius = 0.5f;
  c->height = 3;
  c->direction = 0;
  return c;
}
// The points run from (0, 0, 0) to (1, 2, 3), so the box around them is centred at (0.5, 1, 1.5)
// and not at the object's origin. Moving the object to x = 10 puts the centre at x = 10.5.
Collider* MakeMesh(GameObject* go) {
  auto* m = go->AddComponent<MeshCollider>();
  m->points = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 2, 0), Vec3(0, 0, 3)};
  return m;
}

// A turn of 90 degrees about y swaps the x and z extents, (1, 2, 3) to (3, 2, 1). A mirrored scale
// must still give positive extents. The sphere takes the largest scale on every axis: 0.5 times 3
// is 1.5, even though x is scaled by 1.
INSTANTIATE_TEST_SUITE_P(
    Shapes, BoundsTable,
    ::testing::Values(
        BoundsCase{"Box", MakeBox, Vec3(1, 2, 3), Vec3(0), Vec3(1), Vec3(1, 3, 3), Vec3(1, 2, 3)},
        BoundsCase{"BoxTurnedAboutY", MakeBox, Vec3(0), Vec3(0, 90, 0), Vec3(1), Vec3(0, 1, 0),
                   Vec3(3, 2, 1)},
        BoundsCase{"BoxScaled", MakeBox, Vec3(0), Vec3(0), Vec3(2, 0.5f, 1), Vec3(0, 0.5f, 0), Vec3(2, 1, 3)},
        BoundsCase{"BoxMirrored", MakeBox, Vec3(0), Vec3(0), Vec3(-1, 1, 1), Vec3(0, 1, 0), Vec3(1, 2, 3)},
        BoundsCase{"SphereUsesTheLargestScale",
                   [](GameObject* go) -> Collider* { return go->AddComponent<SphereCollider>(); },
                   Vec3(0, 5, 0), Vec3(0), Vec3(1, 3, 2), Vec3(0, 5, 0), Vec3(1.5f)},
        BoundsCase{"CapsuleAlongX", MakeCapsuleAlongX, Vec3(0), Vec3(0), Vec3(1), Vec3(0),
                   Vec3(1.5f, 0.5f, 0.5f)},
        BoundsCase{"CapsuleAlongXTurnedUp", MakeCapsuleAlongX, Vec3(0), Vec3(0, 0, 90), Vec3(1), Vec3(0),
                   Vec3(0.5f, 1.5f, 0.5f)},
        BoundsCase{"MeshPoints", MakeMesh, Vec3(10, 0, 0), Vec3(0), Vec3(1), Vec3(10.5f, 1, 1.5f),
                   Vec3(0.5f, 1, 1.5f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, AConvexMeshBodyRestsOnItsLowestPoint) {
  Ground();
  GameObject* wedge = w.Make("wedge");
  wedge->transform().SetPosition(Vec3(0, 2, 0));
  // A wedge with its flat base at y = -0.5 and its top edge at z = -0.5 only. Resting on the
  // ground at y = 0 therefore leaves the origin at 0.5.
  wedge->AddComponent<MeshCollider>()->points = {Vec3(-0.5f, -0.5f, -0.5f), Vec3(0.5f, -0.5f, -0.5f),
                                                 Vec3(-0.5f, -0.5f, 0.5f),  Vec3(0.5f, -0.5f, 0.5f),
                                                 Vec3(-0.5f, 0.5f, -0.5f),  Vec3(0.5f, 0.5f, -0.5f)};
  wedge->AddComponent<Rigidbody>();
  StepFixed(100);
  EXPECT_NEAR(wedge->transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, ResizingAColliderOrItsObjectTakesEffectAtTheNextStep) {
  GameObject* blade = Box("blade", Vec3(0, 0, 0), Vec3(1, 1, 1));
  auto* box = blade->GetComponent<BoxCollider>();
  StepFixed(1);
  // The ray drops at z = 1.5. A box of length 1 ends at z = 0.5 and is missed, while one of length
  // 4 ends at z = 2 and is hit.
  auto reaches = [] { return Physics::Raycast(Vec3(0, 5, 1.5f), Vec3(0, -1, 0), 10.0f); };
  EXPECT_FALSE(reaches());
  box->size = Vec3(1, 1, 4);
  StepFixed(1);
  EXPECT_TRUE(reaches());
  box->size = Vec3(1, 1, 1);
  // The size is back to 1, so the next hit can come only from the object's scale: 1 times 4
  // reaches z = 2 again.
  blade->transform().SetLocalScale(Vec3(1, 1, 4));
  StepFixed(1);
  EXPECT_TRUE(reaches());
  blade->transform().SetLocalScale(Vec3(1, 1, 1));
  StepFixed(1);
  EXPECT_FALSE(reaches());
}

// One bad value and its outcome: either the collider is corrected and the ray hits it, or it is
// left out and the ray misses.
struct BadCase {
  const char* name;
  std::function<void(GameObject*)> make;
  const char* message;
  bool simulated;  // still takes part (with the value corrected)
};

class BadValues : public PhysicsTest, public ::testing::WithParamInterface<BadCase> {};

// A collider with a bad authored value under "level/piece", at the origin, probed by a ray from above.
TEST_P(BadValues, AreReportedWithTheObjectPathAndHandledSafely) {
  const BadCase& c = GetParam();
  // Starts before the collider is made, so an error logged while it is being added would be
  // counted too.
  testing_support::LogCapture capture;
  GameObject* level = w.Make("level");
  GameObject* piece = w.Make("piece", level);
  c.make(piece);
  // Several steps with the bad value still in place, yet exactly one error is expected below: the
  // message must not repeat on each step.
  StepFixed(3);
  EXPECT_EQ(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20.0f), c.simulated);
  ASSERT_EQ(capture.errors().size(), 1u) << ::testing::PrintToString(capture.errors());
  EXPECT_TRUE(capture.HasError(c.message)) << capture.errors()[0];
}

// Values with a usable reading are corrected: a negative size or radius, an unknown direction, a
// concave mesh. Those with none are ignored: not finite, outside the world, or a mesh without
// points. The corrected shapes all cover the origin, where the ray comes down.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadValues,
    ::testing::Values(
        BadCase{
            "NegativeBoxSize", [](GameObject* go) { go->AddComponent<BoxCollider>()->size = Vec3(-2, 1, 1); },
            "BoxCollider on 'level/piece': size (-2, 1, 1) has negative parts; using their absolute values",
            true},
        BadCase{"InfiniteBoxSize",
                [](GameObject* go) { go->AddComponent<BoxCollider>()->size = Vec3(INFINITY, 1, 1); },
                "BoxCollider on 'level/piece': size (inf, 1, 1) is not finite; the collider is ignored",
                false},
        BadCase{"NegativeRadius", [](GameObject* go) { go->AddComponent<SphereCollider>()->radius = -1; },
                "SphereCollider on 'level/piece': radius -1.000000 is negative; using its absolute value",
                true},
        BadCase{"NanRadius", [](GameObject* go) { go->AddComponent<SphereCollider>()->radius = NAN; },
                "SphereCollider on 'level/piece': radius is not finite; the collider is ignored", false},
        BadCase{"CapsuleDirection",
                [](GameObject* go) { go->AddComponent<CapsuleCollider>()->direction = 5; },
                "CapsuleCollider on 'level/piece': direction 5 is not 0 (x), 1 (y) or 2 (z); using 1", true},
        BadCase{"NanCentre",
                [](GameObject* go) { go->AddComponent<BoxCollider>()->center = Vec3(0, NAN, 0); },
                "BoxCollider on 'level/piece': center (0, nan, 0) is not a finite position; the collider is "
                "ignored",
                false},
        BadCase{
            "FarAway",
            [](GameObject* go) {
              // 1e30 is a finite float, so this exercises the distance limit and not just a check
              // for infinity or NaN.
              go->transform().SetPosition(Vec3(1e30f, 0, 0));
              go->AddComponent<BoxCollider>();
            },
            "BoxCollider on 'level/piece': lies outside the world (beyond 100000 units from the origin, or "
            "not finite); the collider is ignored",
            false},
        BadCase{"WiderThanTheWorld",
                [](GameObject* go) { go->AddComponent<BoxCollider>()->size = Vec3(1e30f, 1, 1); },
                "BoxCollider on 'level/piece': lies outside the world", false},
        BadCase{"EmptyMesh", [](GameObject* go) { go->AddComponent<MeshCollider>(); },
                "MeshCollider on 'level/piece': the mesh has no points; the collider is ignored", false},
        BadCase{"ConcaveMesh",
                [](GameObject* go) {
                  auto* m = go->AddComponent<MeshCollider>();
                  m->convex = false;
                  // A triangle at y = 0 with a peak at (0, 1, 0). The hull of these points lies
                  // under the ray, so using it in place of the concave mesh gives a hit.
                  m->points = {Vec3(-1, 0, -1), Vec3(1, 0, -1), Vec3(0, 0, 1), Vec3(0, 1, 0)};
                },
                "MeshCollider on 'level/piece': concave meshes are not simulated; using the convex hull",
                true}),
    [](const auto& info) { return std::string(info.param.name); });

// A rejected collider is not dropped for good: its values are looked at again, and a good radius
// brings it back at the next step.
TEST_F(PhysicsTest, AFixedValueIsSimulatedAgainWithoutAnotherMessage) {
  testing_support::LogCapture capture;
  GameObject* piece = w.Make("piece");
  auto* sphere = piece->AddComponent<SphereCollider>();
  sphere->radius = NAN;
  StepFixed(5);
  EXPECT_EQ(capture.errors().size(), 1u);
  sphere->radius = 1;
  StepFixed(1);
  EXPECT_TRUE(Physics::Raycast(Vec3(0, 10, 0), Vec3(0, -1, 0), 20.0f));
  // The count still includes the one error from the NaN radius, so recovery itself must log none.
  EXPECT_EQ(capture.errors().size(), 1u);
}

}  // namespace
}  // namespace physicstest
