// Solid contacts: a falling body lands, rests, leaves; who hears it; what the Collision carries.
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

class CollisionTest : public PhysicsTest {};

TEST_F(CollisionTest, AFallingBoxLandsOnceStaysWhileRestingAndExitsWhenLifted) {
  GameObject* ground = Ground();
  GameObject* crate = Box("crate", Vec3(0, 3, 0), Vec3(1, 1, 1));
  crate->AddComponent<Rigidbody>();
  Listen(crate);
  Listen(ground);
  StepFixed(150);
  // Free fall from a 2.5 gap takes about 0.71 s (36 steps); then it rests on the ground.
  auto enters = Lines("crate:CollisionEnter ground");
  ASSERT_EQ(enters.size(), 1u) << ::testing::PrintToString(log);
  int landed = std::stoi(enters[0].substr(enters[0].find('@') + 1));
  EXPECT_GE(landed, 34);
  EXPECT_LE(landed, 38);
  EXPECT_EQ(Lines("ground:CollisionEnter crate").size(), 1u);
  EXPECT_TRUE(Lines("CollisionExit").empty());
  EXPECT_EQ(static_cast<int>(Lines("crate:CollisionStay ground").size()), 150 - landed);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(crate->GetComponent<Rigidbody>()->velocity().y, 0.0f, 0.05f);

  // The landing's contact normal points up out of the ground, and the relative velocity was downward.
  const Collision& hit = crate->GetComponent<ContactLog>()->lastCollision;
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_GT(hit.contacts[0].normal.y, 0.99f);
  EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.transform, &ground->transform());
  EXPECT_LT(hit.relativeVelocity.y, -5.0f);

  crate->transform().SetPosition(Vec3(0, 5, 0));
  StepFixed(1);
  EXPECT_EQ(Lines("crate:CollisionExit ground"), std::vector<std::string>{"crate:CollisionExit ground @151"});
}

TEST_F(CollisionTest, AChildColliderCollidesForItsBodyAndBothObjectsHearIt) {
  Ground();
  GameObject* cart = w.Make("cart");
  cart->transform().SetPosition(Vec3(0, 2, 0));
  cart->AddComponent<Rigidbody>();
  GameObject* wheel = Sphere("wheel", Vec3(0, 1.5f, 0), 0.5f);
  wheel->transform().SetParent(&cart->transform());
  Listen(cart);
  Listen(wheel);
  StepFixed(60);
  EXPECT_EQ(Lines("wheel:CollisionEnter ground").size(), 1u);
  EXPECT_EQ(Lines("cart:CollisionEnter ground").size(), 1u);
  EXPECT_EQ(wheel->GetComponent<Collider>()->attachedRigidbody(), cart->GetComponent<Rigidbody>());
  // The wheel carries the cart: the wheel's bottom rests on y = 0.
  EXPECT_NEAR(wheel->transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(cart->transform().position().y, 1.0f, 0.02f);
}

TEST_F(CollisionTest, KinematicAndStaticCollidersNeverReportCollisions) {
  Ground();
  GameObject* lift = Box("lift", Vec3(0, 0.4f, 0), Vec3(1, 1, 1));
  lift->AddComponent<Rigidbody>()->isKinematic = true;
  Listen(lift);
  StepFixed(10);
  EXPECT_TRUE(Lines("lift:").empty()) << ::testing::PrintToString(log);
  EXPECT_NEAR(lift->transform().position().y, 0.4f, 1e-6f);  // never moved by the overlap
}

TEST_F(CollisionTest, AKinematicBodyPushesADynamicOne) {
  Ground();
  GameObject* pusher = Box("pusher", Vec3(0, 0.5f, -2), Vec3(1, 1, 1));
  pusher->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* crate = Box("crate", Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
  crate->AddComponent<Rigidbody>();
  Listen(crate);
  for (int i = 1; i <= 40; ++i) {
    pusher->transform().SetPosition(Vec3(0, 0.5f, -2 + 0.05f * i));
    StepFixed(1);
  }
  EXPECT_EQ(Lines("crate:CollisionEnter pusher").size(), 1u);
  EXPECT_GT(crate->transform().position().z, 0.5f);
}

}  // namespace
}  // namespace physicstest
