// Character capsules moved by sweeps: settling on the ground, sliding along walls, meeting triggers.
#include "engine/physics/CharacterController.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

// Moves character capsules with explicit Move calls and checks the returned collision flags, the
// final position and the contact calls. Move acts at once, while trigger calls arrive with the
// next fixed step, so the tests alternate the two. The expected positions rest on a capsule of
// radius 0.5 and height 2 plus the skin width set here: standing on y = 0 puts the centre at 1 +
// 0.05 = 1.05.
class CharacterTest : public PhysicsTest {
 protected:
  CharacterController* Character(const Vec3& position) {
    GameObject* go = w.Make("npc");
    go->transform().SetPosition(position);
    auto* cc = go->AddComponent<CharacterController>();
    cc->skinWidth = 0.05f;
    return cc;
  }
};

TEST_F(CharacterTest, MovingUpThenDownSettlesItOnTheGround) {
  Ground();
  CharacterController* cc = Character(Vec3(0, 0.8f, 0));  // placed 0.2 into the ground
  StepFixed(1);
  EXPECT_EQ(cc->Move(Vec3(0, 3, 0)), CollisionFlags::None);  // leaving the ground is never blocked
  EXPECT_NEAR(cc->transform().position().y, 3.8f, 1e-4f);
  EXPECT_FALSE(cc->isGrounded());
  // The full move would end at 0.8, inside the ground again; the sweep cuts it short, which is
  // what sets Below.
  EXPECT_EQ(cc->Move(Vec3(0, -3, 0)), CollisionFlags::Below);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(cc->transform().position().y, 1.05f, 0.01f);  // resting a skin width above
}

TEST_F(CharacterTest, ItSlidesAlongAWallAndStopsUnderACeiling) {
  Ground();
  Box("wall", Vec3(2, 1, 0), Vec3(1, 2, 20));     // face at x = 1.5
  Box("roof", Vec3(-5, 3.5f, 0), Vec3(2, 1, 2));  // underside at y = 3
  CharacterController* cc = Character(Vec3(0, 1.05f, 0));
  StepFixed(1);
  // Unblocked, x would reach 2. The wall stops it at 0.95, and the z part of the move carries on.
  EXPECT_EQ(cc->Move(Vec3(2, 0, 2)), CollisionFlags::Sides);
  Vec3 p = cc->transform().position();
  EXPECT_NEAR(p.x, 1.5f - 0.5f - 0.05f, 0.03f);
  EXPECT_GT(p.z, 1.0f);  // kept going along the wall
  EXPECT_NEAR(p.y, 1.05f, 1e-3f);

  cc->transform().SetPosition(Vec3(-5, 1.05f, 0));
  StepFixed(1);
  EXPECT_EQ(cc->Move(Vec3(0, 2, 0)), CollisionFlags::Above);
  EXPECT_NEAR(cc->transform().position().y, 3 - 1 - 0.05f, 0.01f);
}

TEST_F(CharacterTest, ItPassesThroughTriggersAndTheyTellBothSides) {
  Ground();
  GameObject* pad = Box("pad", Vec3(0, 1, 3), Vec3(2, 2, 1), true);
  Listen(pad);
  CharacterController* cc = Character(Vec3(0, 1.05f, 0));
  Listen(&cc->gameObject());
  StepFixed(1);
  EXPECT_EQ(cc->Move(Vec3(0, 0, 3)), CollisionFlags::None);
  EXPECT_NEAR(cc->transform().position().z, 3, 1e-4f);
  StepFixed(1);
  EXPECT_EQ(Lines("TriggerEnter"),
            (std::vector<std::string>{"pad:TriggerEnter npc @2", "npc:TriggerEnter pad @2"}));
  // Goes from z 3 to 6, so the capsule's back at 5.5 is clear of the pad's far face at 3.5.
  cc->Move(Vec3(0, 0, 3));
  StepFixed(1);
  EXPECT_EQ(Lines("TriggerExit").size(), 2u);
}

TEST_F(CharacterTest, ADynamicBodyLandsOnIt) {
  CharacterController* cc = Character(Vec3(0, 1, 0));
  GameObject* crate = Box("crate", Vec3(0, 3, 0), Vec3(0.5f, 0.5f, 0.5f));
  crate->AddComponent<Rigidbody>();
  StepFixed(60);
  // The capsule's top is at y = 2 and half the crate is 0.25. No ground is needed, since the
  // character does not fall by itself.
  EXPECT_NEAR(crate->transform().position().y, 2.25f, 0.03f);
  EXPECT_NEAR(cc->transform().position().y, 1, 1e-6f);
}

}  // namespace
}  // namespace physicstest
