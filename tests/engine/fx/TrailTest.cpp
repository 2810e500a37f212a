/*
 * Checks the trail an object leaves behind: which points are laid and dropped, and the ribbon mesh
 * built from them. The fixture moves one object along X by a fixed step per frame, so point
 * spacing and age follow from simple arithmetic. Tests run the world for some time, then read the
 * points or collect the draw items; index 0 is the oldest point.
 */
#include <gtest/gtest.h>

#include "engine/core/TypeOf.h"
#include "engine/fx/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

/// Moves its object along +X by `step` every frame.
class Mover : public Component {
  ENGINE_COMPONENT(Mover, Component)
 public:
  float step = 0.1f;
  void Update() override { transform().Translate(Vec3(step, 0, 0), Space::World); }
};

ENGINE_DEFINE_COMPONENT(Mover)

class Trail : public ::testing::Test {
 protected:
  Trail() {
    go = w.Make("Blade");
    mover = go->AddComponent<Mover>();
    trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    // Lies between one step (0.1) and two (0.2), so a point is due every second frame and rounding
    // cannot change which frame that is.
    trail->minVertexDistance = 0.15f;
  }
  testing_support::TestWorld w;
  GameObject* go;
  Mover* mover;
  TrailRenderer* trail;
};

TEST_F(Trail, KeepsPointsForItsTimeAndSpacesThemByDistance) {
  w.RunFor(2);
  // One point every second frame (0.2 apart), each kept 0.5 s: 15 points, oldest first.
  EXPECT_EQ(trail->positionCount(), 15);
  for (int i = 1; i < trail->positionCount(); ++i) {
    EXPECT_NEAR(trail->GetPosition(i).x - trail->GetPosition(i - 1).x, 0.2f, 1e-4f);
  }
  // The newest point is at most one step behind the object, as the frame in between lays none.
  EXPECT_NEAR(trail->GetPosition(trail->positionCount() - 1).x, go->transform().position().x, 0.1f + 1e-4f);
  EXPECT_NEAR(trail->WidthAt(trail->positionCount() - 1), 1, 0.05f);
  EXPECT_LT(trail->WidthAt(0), 0.1f);
}

TEST_F(Trail, StandingStillLetsTheTrailRunOut) {
  w.RunFor(1);
  mover->step = 0;
  // After 0.3 s the last points laid while moving are younger than 0.5 s; after 0.6 s they have
  // all expired.
  w.RunFor(0.3f);
  EXPECT_GT(trail->positionCount(), 1);
  w.RunFor(0.3f);
  EXPECT_EQ(trail->positionCount(), 1) << "only the point where it stands is laid again";
}

TEST_F(Trail, ClearStartsAFreshTrailFromWhereTheObjectIs) {
  w.RunFor(1);
  ASSERT_GT(trail->positionCount(), 5);
  // Jumping before the Clear means that a point left over from the old place would show up in the
  // count or in the position below.
  go->transform().SetPosition(Vec3(-50, 0, 0));
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  w.Step();
  ASSERT_EQ(trail->positionCount(), 1);
  // The mover's step comes before the point is laid, hence -50 + 0.1.
  EXPECT_NEAR(trail->GetPosition(0).x, -49.9f, 1e-4f);
}

TEST_F(Trail, NotEmittingLaysNothing) {
  trail->emitting = false;
  w.RunFor(0.5f);
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(Trail, DrawsARibbonFacingTheCameraThatNarrowsAndFadesWithAge) {
  GameObject* cam = w.Make("cam");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<Camera>();
  // Start values apply at the object and end values at the oldest point, so width and alpha both
  // fall with age.
  trail->startWidth = 0.4f;
  trail->endWidth = 0.0f;
  trail->startColor = {1, 0, 0, 1};
  trail->endColor = {1, 0, 0, 0};
  w.RunFor(1);
  std::vector<DrawItem> items;
  trail->CollectDrawItems(items);
  ASSERT_EQ(items.size(), 1u);
  const Mesh& ribbon = *items[0].mesh;
  // Each cross-section of the ribbon is two consecutive vertices, one per edge.
  const std::size_t pairs = ribbon.vertices.size() / 2;
  EXPECT_EQ(pairs, static_cast<std::size_t>(trail->positionCount()) + 1)
      << "the points and the object itself";
  // Two triangles join neighbouring pairs: 16 pairs make 15 quads and 90 indices.
  EXPECT_EQ(ribbon.indices.size(), (pairs - 1) * 6);
  auto width = [&](std::size_t pair) {
    return glm::distance(ribbon.vertices[2 * pair], ribbon.vertices[2 * pair + 1]);
  };
  EXPECT_NEAR(width(pairs - 1), 0.4f, 1e-4f) << "full width at the object";
  EXPECT_LT(width(0), 0.1f) << "the oldest point is nearly gone";
  EXPECT_GT(ribbon.colors.back().a, 0.99f);
  EXPECT_LT(ribbon.colors.front().a, 0.25f);
  // Seen from the front (the camera looks along +Z), a trail moving along X spreads along Y.
  Vec3 across = ribbon.vertices[2 * (pairs - 1) + 1] - ribbon.vertices[2 * (pairs - 1)];
  EXPECT_NEAR(std::abs(across.y), 0.4f, 1e-3f);
  EXPECT_NEAR(across.z, 0.0f, 1e-3f);
}

}  // namespace
