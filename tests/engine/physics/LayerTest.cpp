// The collision matrix, and layer changes taking effect at the next step.
#include "engine/core/Layers.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

class LayerTest : public PhysicsTest {
 protected:
  int player = Layers::NameToLayer("Player");
  int noCollision = Layers::NameToLayer("NoCollison");
  int ground = Layers::NameToLayer("Ground");
};

TEST_F(LayerTest, TheGamesLayerNamesExist) {
  for (const char* name : {"Default", "Ground", "Player", "Obstacle", "NoCollison"}) {
    EXPECT_GE(Layers::NameToLayer(name), 0) << name;
  }
}

TEST_F(LayerTest, AnIgnoredPairNeitherTouchesNorCollides) {
  Physics::IgnoreLayerCollision(player, noCollision);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(noCollision, player));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(player, ground));
  GameObject* floor = Ground();
  floor->SetLayer(noCollision);
  GameObject* gate = Box("gate", Vec3(0, 1, 0), Vec3(1, 1, 1), true);
  gate->SetLayer(noCollision);
  GameObject* runner = CapsuleBody("runner", Vec3(0, 1, 0));
  runner->SetLayer(player);
  Listen(runner);
  StepFixed(30);
  EXPECT_TRUE(log.empty()) << ::testing::PrintToString(log);
  EXPECT_LT(runner->transform().position().y, 0.0f);  // fell through the floor
  // Rays are filtered by their own mask only.
  EXPECT_TRUE(Physics::Raycast(Vec3(0, 5, 0), Vec3(0, -1, 0), 10, 1 << noCollision));
}

TEST_F(LayerTest, MovingAnObjectToAnIgnoredLayerTakesEffectAtTheNextStep) {
  Physics::IgnoreLayerCollision(player, noCollision);
  Ground();
  GameObject* gate = Box("gate", Vec3(0, 1, 0), Vec3(2, 2, 2), true);
  GameObject* runner = CapsuleBody("runner", Vec3(0, 1, 0));
  runner->SetLayer(player);
  Listen(runner);
  StepFixed(3);
  EXPECT_EQ(Lines("runner:TriggerEnter gate"), std::vector<std::string>{"runner:TriggerEnter gate @1"});
  gate->SetLayer(noCollision);
  StepFixed(1);
  EXPECT_EQ(Lines("runner:TriggerExit gate"), std::vector<std::string>{"runner:TriggerExit gate @4"});
  gate->SetLayer(0);
  StepFixed(1);
  EXPECT_EQ(Lines("runner:TriggerEnter gate").back(), "runner:TriggerEnter gate @5");
  // A body's own layer change, while it rests on the ground: it falls through at once.
  Physics::IgnoreLayerCollision(noCollision, 0);
  runner->SetLayer(noCollision);
  StepFixed(1);
  EXPECT_EQ(Lines("runner:CollisionExit ground"), std::vector<std::string>{"runner:CollisionExit ground @6"});
  EXPECT_EQ(Lines("runner:TriggerExit gate").back(), "runner:TriggerExit gate @6");
}

TEST_F(LayerTest, ChangingTheMatrixReachesPairsAlreadyTouching) {
  GameObject* floor = Ground();
  floor->SetLayer(ground);
  GameObject* runner = CapsuleBody("runner", Vec3(0, 1, 0));
  runner->SetLayer(player);
  Listen(runner);
  StepFixed(5);
  Physics::IgnoreLayerCollision(player, ground);
  StepFixed(1);
  EXPECT_EQ(Lines("runner:CollisionExit ground"), std::vector<std::string>{"runner:CollisionExit ground @6"});
  Physics::IgnoreLayerCollision(player, ground, false);
  runner->transform().SetPosition(Vec3(0, 1, 0));
  StepFixed(1);
  EXPECT_EQ(Lines("runner:CollisionEnter ground").back(), "runner:CollisionEnter ground @7");
}

TEST_F(LayerTest, EachSolidColliderOfABodyCollidesAsItsOwnLayer) {
  Physics::IgnoreLayerCollision(noCollision, ground);
  GameObject* floor = Ground();
  floor->SetLayer(ground);
  // A cart on the default layer with two wheels: the left one on the default layer, the right one on
  // a layer the ground ignores. The left wheel holds its side up; the right side sinks through.
  GameObject* cart = w.Make("cart");
  cart->transform().SetPosition(Vec3(0, 1, 0));
  cart->AddComponent<Rigidbody>();
  Sphere("left", Vec3(-1, 0.5f, 0), 0.5f)->transform().SetParent(&cart->transform());
  GameObject* right = Sphere("right", Vec3(1, 0.5f, 0), 0.5f);
  right->transform().SetParent(&cart->transform());
  right->SetLayer(noCollision);
  Listen(cart);
  StepFixed(1);
  // Rays see each wheel by its own layer.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(1, 10, 0), Vec3(0, -1, 0), &hit, 20, 1 << noCollision));
  EXPECT_EQ(hit.collider->gameObject().name(), "right");
  EXPECT_FALSE(Physics::Raycast(Vec3(-1, 10, 0), Vec3(0, -1, 0), 20, 1 << noCollision));
  EXPECT_TRUE(Physics::Raycast(Vec3(-1, 10, 0), Vec3(0, -1, 0), 20, 1 << 0));
  StepFixed(40);
  EXPECT_EQ(Lines("cart:CollisionEnter ground").size(), 1u);  // through the left wheel only
  EXPECT_GT(cart->transform().Find("left")->position().y,
            cart->transform().Find("right")->position().y + 0.3f);
}

TEST_F(LayerTest, BadLayerNumbersAreRefusedWithAMessage) {
  testing_support::LogCapture capture;
  Physics::IgnoreLayerCollision(3, 40);
  EXPECT_TRUE(capture.HasError("IgnoreLayerCollision: layers 3 and 40 must both be 0..31"));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 40));
}

}  // namespace
}  // namespace physicstest
