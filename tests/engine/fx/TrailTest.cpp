#include <gtest/gtest.h>

#include "engine/core/TypeOf.h"
#include "engine/fx/TrailRenderer.h"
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
  EXPECT_NEAR(trail->GetPosition(trail->positionCount() - 1).x, go->transform().position().x, 0.1f + 1e-4f);
  EXPECT_NEAR(trail->WidthAt(trail->positionCount() - 1), 1, 0.05f);
  EXPECT_LT(trail->WidthAt(0), 0.1f);
}

TEST_F(Trail, StandingStillLetsTheTrailRunOut) {
  w.RunFor(1);
  mover->step = 0;
  w.RunFor(0.3f);
  EXPECT_GT(trail->positionCount(), 1);
  w.RunFor(0.3f);
  EXPECT_EQ(trail->positionCount(), 1) << "only the point where it stands is laid again";
}

TEST_F(Trail, ClearStartsAFreshTrailFromWhereTheObjectIs) {
  w.RunFor(1);
  ASSERT_GT(trail->positionCount(), 5);
  go->transform().SetPosition(Vec3(-50, 0, 0));
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  w.Step();
  ASSERT_EQ(trail->positionCount(), 1);
  EXPECT_NEAR(trail->GetPosition(0).x, -49.9f, 1e-4f);
}

TEST_F(Trail, NotEmittingLaysNothing) {
  trail->emitting = false;
  w.RunFor(0.5f);
  EXPECT_EQ(trail->positionCount(), 0);
}

}  // namespace
