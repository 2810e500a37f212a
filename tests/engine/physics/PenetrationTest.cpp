// The push-out between two colliders at given poses, as used to keep a model out of an obstacle.
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

struct PenetrationCase {
  const char* name;
  Vec3 capsulePos;
  Quat capsuleRot;
  Vec3 boxPos;
  Quat boxRot;
  bool overlap;
  Vec3 direction;  // push-out of the capsule
  float distance;
};

class PenetrationTable : public PhysicsTest, public ::testing::WithParamInterface<PenetrationCase> {};

// A capsule (radius 0.5, height 2, upright) against a 1 × 2 × 1 box. The colliders' own objects stand
// far away: only the poses given to the query count.
TEST_P(PenetrationTable, PushOutOfACapsuleFromABox) {
  const PenetrationCase& c = GetParam();
  GameObject* model = w.Make("model");
  model->transform().SetPosition(Vec3(100, 0, 0));
  auto* capsule = model->AddComponent<CapsuleCollider>();
  capsule->radius = 0.5f;
  capsule->height = 2;
  GameObject* obstacle = Box("obstacle", Vec3(-100, 0, 0), Vec3(1, 2, 1));
  Vec3 dir(9);
  float dist = -1;
  bool overlap =
      Physics::ComputePenetration(*capsule, c.capsulePos, c.capsuleRot, *obstacle->GetComponent<Collider>(),
                                  c.boxPos, c.boxRot, &dir, &dist);
  ASSERT_EQ(overlap, c.overlap);
  if (!overlap) {
    EXPECT_EQ(dist, 0.0f);
    return;
  }
  // Box corners are rounded by a 5 mm margin, so a corner reaches 2 mm less far.
  EXPECT_NEAR(dist, c.distance, 3e-3f);
  EXPECT_NEAR(glm::length(dir), 1.0f, 1e-4f);
  EXPECT_NEAR(dir.x, c.direction.x, 1e-3f);
  EXPECT_NEAR(dir.y, c.direction.y, 1e-3f);
  EXPECT_NEAR(dir.z, c.direction.z, 1e-3f);
  // Moving the capsule by the answer separates the two.
  Vec3 moved = c.capsulePos + dir * (dist + 1e-3f);
  EXPECT_FALSE(Physics::ComputePenetration(*capsule, moved, c.capsuleRot, *obstacle->GetComponent<Collider>(),
                                           c.boxPos, c.boxRot, &dir, &dist));
}

const Quat kNone = math::Identity();

INSTANTIATE_TEST_SUITE_P(
    Cases, PenetrationTable,
    ::testing::Values(
        PenetrationCase{"BoxOnTheRight", Vec3(0, 1, 0), kNone, Vec3(0.8f, 1, 0), kNone, true, Vec3(-1, 0, 0),
                        0.2f},
        PenetrationCase{"BoxOnTheLeft", Vec3(0, 1, 0), kNone, Vec3(-0.9f, 1, 0), kNone, true, Vec3(1, 0, 0),
                        0.1f},
        PenetrationCase{"BoxAhead", Vec3(0, 1, 0), kNone, Vec3(0, 1, 0.7f), kNone, true, Vec3(0, 0, -1),
                        0.3f},
        // The same box turned 90 degrees about y is the same box; turned 45, its corner reaches further.
        PenetrationCase{"TurnedBox", Vec3(0, 1, 0), kNone, Vec3(0.8f, 1, 0), math::Euler(Vec3(0, 90, 0)),
                        true, Vec3(-1, 0, 0), 0.2f},
        PenetrationCase{"CornerOfABoxTurned45", Vec3(0, 1, 0), kNone, Vec3(1.1f, 1, 0),
                        math::Euler(Vec3(0, 45, 0)), true, Vec3(-1, 0, 0), 0.5f + 0.70711f - 1.1f},
        // A capsule lying along x (turned 90 about z) reaches 1 unit sideways.
        PenetrationCase{"LyingCapsule", Vec3(0, 0.5f, 0), math::Euler(Vec3(0, 0, 90)), Vec3(1.4f, 1, 0),
                        kNone, true, Vec3(-1, 0, 0), 0.1f},
        PenetrationCase{"Apart", Vec3(0, 1, 0), kNone, Vec3(1.2f, 1, 0), kNone, false, Vec3(0), 0},
        PenetrationCase{"Touching", Vec3(0, 1, 0), kNone, Vec3(1.0f, 1, 0), kNone, false, Vec3(0), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, PenetrationUsesTheCollidersCentreAndScale) {
  GameObject* model = w.Make("model");
  model->transform().SetLocalScale(Vec3(2, 1, 2));  // radius 0.5 → 1
  auto* capsule = model->AddComponent<CapsuleCollider>();
  capsule->center = Vec3(0, 0, 0.5f);  // 1 unit ahead once scaled
  GameObject* obstacle = Box("obstacle", Vec3(0, 0, 0), Vec3(1, 1, 1));
  Vec3 dir;
  float dist = 0;
  // Capsule axis point at z = 1, radius 1: reaches z = 0; the box's back face is at z = 2.5.
  ASSERT_TRUE(Physics::ComputePenetration(*capsule, Vec3(0, 0, 0), math::Identity(),
                                          *obstacle->GetComponent<Collider>(), Vec3(0, 0, 2),
                                          math::Identity(), &dir, &dist));
  EXPECT_NEAR(dir.z, -1.0f, 1e-3f);
  EXPECT_NEAR(dist, 0.5f, 2e-3f);
}

}  // namespace
}  // namespace physicstest
