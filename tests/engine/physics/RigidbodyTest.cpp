// Rigid body controls: force modes, gravity, freezes, kinematic switching, teleports, drag, mass.
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

// The same push of 10 on a 2 kg body separates the modes by whether mass and step time count:
// Force 10 / 2 × 0.02 = 0.1, Acceleration 10 × 0.02 = 0.2, Impulse 10 / 2 = 5, VelocityChange 10.
struct ForceCase {
  const char* name;
  ForceMode mode;
  bool beforeFirstStep;  // given before the body is simulated
  float expectedVx;      // after one step, for 10 units along x on a 2 kg body
};

class ForceTable : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTable, OneStepOfAForce) {
  const ForceCase& c = GetParam();
  GameObject* ball = Sphere("ball", Vec3(0, 10, 0), 0.5f);
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->mass = 2;
  rb->useGravity = false;
  // One step lets the body enter the simulation first. Without it, the force is given to a body
  // that has not been simulated yet and must be held until the first step.
  if (!c.beforeFirstStep) StepFixed(1);
  rb->AddForce(Vec3(10, 0, 0), c.mode);
  StepFixed(1);
  EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-4f);
  // Continuous forces last one step only.
  StepFixed(1);
  // A force that was not cleared would double the speed here, for example from 0.1 to 0.2 in Force
  // mode.
  EXPECT_NEAR(rb->velocity().x, c.expectedVx, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ForceTable,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, false, 0.1f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, false, 0.2f},
                      ForceCase{"Impulse", ForceMode::Impulse, false, 5.0f},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, false, 10.0f},
                      ForceCase{"ForceBeforeFirstStep", ForceMode::Force, true, 0.1f},
                      ForceCase{"ImpulseBeforeFirstStep", ForceMode::Impulse, true, 5.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, GravityFallsAtNineEightyOneAndCanBeSwitchedOff) {
  GameObject* ball = Sphere("ball", Vec3(0, 100, 0), 0.5f);
  auto* rb = ball->AddComponent<Rigidbody>();
  StepFixed(50);  // 1 s
  EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
  // Integrating in steps of 0.02 s differs from the continuous formula by about half a step at the
  // final speed, 0.01 × 9.81 ≈ 0.1, hence the wide tolerance.
  EXPECT_NEAR(ball->transform().position().y, 100 - 0.5f * 9.81f, 0.15f);
  rb->useGravity = false;
  StepFixed(10);
  // Switching gravity off stops the acceleration but keeps the speed already gained.
  EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
  // With world gravity at zero, a body that uses gravity must also keep its speed.
  Physics::SetGravity(Vec3(0, 0, 0));
  rb->useGravity = true;
  StepFixed(10);
  EXPECT_NEAR(rb->velocity().y, -9.81f, 1e-3f);
}

TEST_F(PhysicsTest, FrozenAxesStayPut) {
  GameObject* block = Box("block", Vec3(1, 5, 2), Vec3(1, 1, 1));
  auto* rb = block->AddComponent<Rigidbody>();
  // Gravity stays on, so the frozen y has to resist a real pull. Unfrozen, the spin of 3 rad/s
  // would turn the block 1.5 rad in the half second.
  rb->constraints = RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation;
  rb->SetVelocity(Vec3(1, 0, 0));
  rb->SetAngularVelocity(Vec3(0, 3, 0));
  rb->AddForce(Vec3(0, 0, 4), ForceMode::VelocityChange);
  StepFixed(25);
  Vec3 p = block->transform().position();
  // Free axes still move for 25 × 0.02 = 0.5 s: x goes from 1 to 1.5 at speed 1, z from 2 to 4 at
  // speed 4.
  EXPECT_NEAR(p.x, 1.5f, 1e-3f);
  EXPECT_FLOAT_EQ(p.y, 5);
  EXPECT_NEAR(p.z, 4.0f, 1e-3f);
  EXPECT_LT(math::Angle(block->transform().rotation(), math::Identity()), 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformAndStartFromRestWhenReleased) {
  GameObject* block = Box("block", Vec3(0, 5, 0), Vec3(1, 1, 1));
  auto* rb = block->AddComponent<Rigidbody>();
  StepFixed(10);
  EXPECT_LT(rb->velocity().y, -1.0f);
  rb->SetKinematic(true);
  // The height is read after a step in the kinematic state, so the comparison below covers only
  // steps in which the block must hold still.
  StepFixed(1);
  float y = block->transform().position().y;
  StepFixed(10);
  EXPECT_FLOAT_EQ(block->transform().position().y, y);
  block->transform().SetPosition(Vec3(3, 8, 0));
  StepFixed(1);
  EXPECT_EQ(block->transform().position(), Vec3(3, 8, 0));
  rb->SetKinematic(false);
  StepFixed(1);
  // One step of gravity from rest gives -0.196. Had the fall from before the switch been kept,
  // about -1.96 would be added to it.
  EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);
  EXPECT_NEAR(block->transform().position().x, 3, 1e-5f);
}

TEST_F(PhysicsTest, AVelocityGivenRightAfterReleasingAKinematicBodyIsKept) {
  GameObject* block = Box("block", Vec3(0, 50, 0), Vec3(1, 1, 1));
  auto* rb = block->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  StepFixed(2);
  // Both ways of switching: the call, and the field as data code writes it.
  rb->SetKinematic(false);
  // Set before the step that follows the release, so starting from rest must not wipe out a
  // velocity given after the switch.
  rb->SetVelocity(Vec3(0, 0, 3));
  StepFixed(1);
  EXPECT_NEAR(rb->velocity().z, 3, 1e-5f);
  rb->SetKinematic(true);
  StepFixed(1);
  // Only the field is written, with no call to announce it, so the change has to be noticed from
  // the field's value.
  rb->isKinematic = false;
  rb->SetVelocity(Vec3(2, 0, 0));
  StepFixed(1);
  EXPECT_NEAR(rb->velocity().x, 2, 1e-5f);
  // The earlier speed of 3 along z must not come back after the kinematic spell.
  EXPECT_NEAR(rb->velocity().z, 0, 1e-5f);
}

TEST_F(PhysicsTest, MovingADynamicBodysTransformTeleportsItKeepingItsVelocity) {
  GameObject* ball = Sphere("ball", Vec3(0, 50, 0), 0.5f);
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->SetVelocity(Vec3(0, 0, 1));
  StepFixed(5);
  // Overwrites the 0.1 units travelled so far along z, so the next step must start from z = 0 and
  // end at 1 × 0.02 = 0.02.
  ball->transform().SetPosition(Vec3(10, 50, 0));
  StepFixed(1);
  EXPECT_NEAR(ball->transform().position().x, 10, 1e-5f);
  EXPECT_NEAR(ball->transform().position().z, 0.02f, 1e-5f);
  EXPECT_NEAR(rb->velocity().z, 1, 1e-5f);
}

TEST_F(PhysicsTest, DragSlowsABodyDown) {
  // The x offset keeps the two balls 5 units apart, so they cannot touch and drag is the only
  // difference between them.
  auto launch = [&](const char* name, float drag, float x) {
    GameObject* ball = Sphere(name, Vec3(x, 50, 0), 0.5f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->drag = drag;
    rb->SetVelocity(Vec3(0, 0, 10));
    return rb;
  };
  Rigidbody* free = launch("free", 0, 0);
  Rigidbody* slowed = launch("slowed", 2, 5);
  StepFixed(50);
  EXPECT_NEAR(free->velocity().z, 10, 1e-4f);
  // Exponential decay at rate 2 over 1 s would leave about 10 × e^-2 ≈ 1.35. The loose bounds
  // avoid tying the test to one damping formula.
  EXPECT_LT(slowed->velocity().z, 5);
  EXPECT_GT(slowed->velocity().z, 0);
}

TEST_F(PhysicsTest, CollidersJoinALaterBodyAndTurnStaticWhenItGoes) {
  GameObject* crate = Box("crate", Vec3(0, 5, 0), Vec3(1, 1, 1));
  StepFixed(2);
  EXPECT_FLOAT_EQ(crate->transform().position().y, 5);  // static so far
  auto* rb = crate->AddComponent<Rigidbody>();
  // Checked before any step: the existing collider must join the body as soon as the body is
  // added.
  EXPECT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), rb);
  StepFixed(10);
  float y = crate->transform().position().y;
  EXPECT_LT(y, 4.9f);
  w->Destroy(rb);
  StepFixed(5);
  EXPECT_EQ(crate->GetComponent<Collider>()->attachedRigidbody(), nullptr);
  // The tolerance leaves room for about one more step of falling, near 2 × 0.02 = 0.04. A body
  // that kept falling for five steps would drop over 0.2.
  EXPECT_NEAR(crate->transform().position().y, y, 0.05f);
  // Still there as a static collider.
  EXPECT_TRUE(Physics::Raycast(Vec3(0, 20, 0), Vec3(0, -1, 0), 30.0f));
}

TEST_F(PhysicsTest, ABodyRestingForLongNeverGoesQuiet) {
  Ground();
  // The trigger overlaps the resting crate from the start, so enter comes at step 1 and stay at
  // steps 2 to 600, which makes 599. A body that went to sleep would show up as missing stays.
  GameObject* pad = Box("pad", Vec3(0, 0.5f, 0), Vec3(2, 1, 2), true);
  GameObject* crate = Box("crate", Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
  crate->AddComponent<Rigidbody>();
  Listen(pad);
  StepFixed(600);  // 12 s, far past any sleep timer
  EXPECT_EQ(Lines("pad:TriggerStay crate").size(), 599u);
  EXPECT_EQ(Lines("pad:TriggerStay crate").back(), "pad:TriggerStay crate @600");
  EXPECT_FALSE(crate->GetComponent<Rigidbody>()->IsSleeping());
}

TEST_F(PhysicsTest, BadMassIsReportedOnceAndReplacedByOne) {
  // Must exist before the steps below, as the bad mass is reported while they run.
  testing_support::LogCapture capture;
  GameObject* ball = Sphere("ball", Vec3(0, 50, 0), 0.5f);
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->mass = -3;
  rb->useGravity = false;
  StepFixed(3);
  rb->AddForce(Vec3(1, 0, 0), ForceMode::Impulse);
  StepFixed(1);
  // An impulse of 1 gives speed 1 only if the mass in use is 1. Four steps have run by now, yet
  // one error is expected.
  EXPECT_NEAR(rb->velocity().x, 1, 1e-5f);
  EXPECT_EQ(capture.errors().size(), 1u) << ::testing::PrintToString(capture.errors());
  EXPECT_TRUE(capture.HasError("Rigidbody on 'ball': mass -3"));
}

}  // namespace
}  // namespace physicstest
