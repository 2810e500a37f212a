/*
 * Checks a component that destroys its object once its world position passes a set limit or its
 * delay runs out. The tests keep an engine::Ref to the object, which turns false after
 * destruction, so they can ask about it without touching a freed object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/common/AutoDestroy.h"
#include "tests/support/TestWorld.h"

using game::AutoDestroy;
using testing_support::TestWorld;

namespace {

struct BoundsCase {
  const char* name;
  float minX, minY, minZ, maxX, maxY, maxZ;
  engine::Vec3 position;
  bool destroyed;
};

std::ostream& operator<<(std::ostream& os, const BoundsCase& c) { return os << c.name; }

// Marks a side without a limit, and keeps the table rows short.
constexpr float N = AutoDestroy::kNoLimit;

class AutoDestroyBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(AutoDestroyBounds, ObjectGoesOnlyOutsideASetLimit) {
  const BoundsCase& c = GetParam();
  TestWorld w;
  engine::GameObject* go = w.Make("hair");
  auto* d = go->AddComponent<AutoDestroy>();
  d->minX = c.minX, d->minY = c.minY, d->minZ = c.minZ;
  d->maxX = c.maxX, d->maxY = c.maxY, d->maxZ = c.maxZ;
  engine::Ref<engine::GameObject> ref(go);
  // These steps run at the origin, so the limits of each row must allow the origin. Otherwise the
  // test stops here, before its position is tried.
  w.Step(2);
  ASSERT_TRUE(ref.alive()) << "inside its limits at the start";
  go->transform().SetPosition(c.position);
  w.Step();
  EXPECT_EQ(!ref, c.destroyed);
}

// A position exactly on a limit still counts as inside: with minY at -10, y = -10 stays and y =
// -10.01 goes. The other axes have no say while their limits are off, however far the object
// moves.
INSTANTIATE_TEST_SUITE_P(
    Table, AutoDestroyBounds,
    ::testing::Values(BoundsCase{"OnlyMinYFarSideways", N, -10, N, N, N, N, {1e6f, 0, -1e6f}, false},
                      BoundsCase{"OnlyMinYAtTheLimit", N, -10, N, N, N, N, {0, -10, 0}, false},
                      BoundsCase{"OnlyMinYBelow", N, -10, N, N, N, N, {0, -10.01f, 0}, true},
                      BoundsCase{"OnlyMinYFarUp", N, -10, N, N, N, N, {0, 1e6f, 0}, false},
                      BoundsCase{"MaxZPassed", N, N, N, N, N, 5, {0, 0, 5.5f}, true},
                      BoundsCase{"MinXPassed", -3, N, N, N, N, N, {-4, 0, 0}, true},
                      BoundsCase{"MaxXPassed", N, N, N, 3, N, N, {4, 0, 0}, true},
                      BoundsCase{"BoxInside", -1, -1, -1, 1, 1, 1, {0.5f, -0.5f, 0.9f}, false},
                      BoundsCase{"BoxMinZ", -1, -1, -1, 1, 1, 1, {0, 0, -1.5f}, true},
                      BoundsCase{"NoLimits", N, N, N, N, N, N, {-1e9f, 1e9f, -1e9f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AutoDestroy, WorldPositionCountsForAChildOfAMovingParent) {
  TestWorld w;
  engine::GameObject* parent = w.Make("parent");
  engine::GameObject* child = w.Make("piece", parent);
  child->AddComponent<AutoDestroy>()->minY = -10;
  engine::Ref<engine::GameObject> ref(child);
  w.Step();
  // The child's local position stays at zero, but its world y becomes -11, below its limit of -10.
  // Only the child may go, not the parent that moved it.
  parent->transform().SetPosition({0, -11, 0});
  w.Step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(engine::Ref<engine::GameObject>(parent).alive());
}

struct DelayCase {
  float delay;
  float aliveAt;  // still there after this much time (-1: skip)
  float goneAt;   // gone after this much time (-1: never within 3 s)
};

std::ostream& operator<<(std::ostream& os, const DelayCase& c) { return os << "delay " << c.delay; }

class AutoDestroyDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(AutoDestroyDelay, DelayCountsFromTheFirstFrame) {
  const DelayCase& c = GetParam();
  TestWorld w;
  engine::GameObject* go = w.Make("fx");
  go->AddComponent<AutoDestroy>()->delay = c.delay;
  engine::Ref<engine::GameObject> ref(go);
  float run = 0;
  if (c.aliveAt >= 0) {
    w.RunFor(c.aliveAt);
    run = c.aliveAt;
    EXPECT_TRUE(ref.alive());
  }
  // RunFor takes a duration, so the time already run is taken off: for a delay of 0.5 the test
  // runs 0.45 s and then 0.10 s more. Rows without a goneAt run to 3 s in total.
  w.RunFor((c.goneAt >= 0 ? c.goneAt : 3.0f) - run);
  EXPECT_EQ(!ref, c.goneAt >= 0);
}

// A delay of zero or less sets no timer, so those objects must outlive the 3 s.
INSTANTIATE_TEST_SUITE_P(Table, AutoDestroyDelay,
                         ::testing::Values(DelayCase{0.5f, 0.45f, 0.55f}, DelayCase{1.0f, 0.95f, 1.05f},
                                           DelayCase{0, -1, -1}, DelayCase{-2, -1, -1}));

}  // namespace
