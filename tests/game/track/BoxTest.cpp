// Sliceable boxes: the runner's shield starts the swing, the blade in the swing cuts the box into two
// closed halves with bodies, convex colliders and impulses; a box with nothing to cut stays whole.
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshSlicer.h"
#include "game/runner/track/Box.h"
#include "tests/game/track/TrackFixture.h"

namespace tracktest {
namespace {

using engine::Vec3;
using game::Actor;

class Boxes : public TrackFixture {
 protected:
  Boxes() { material->SetName("crate"); }

  game::Box* Crate(Vec3 pos, Vec3 scale = {1, 1, 1}) {
    engine::GameObject* level = w.Make("g_boxes");
    engine::GameObject* go = DrawnBox("Crate", pos, scale, material);
    go->transform().SetParent(&level->transform());
    return go->AddComponent<game::Box>();
  }

  std::vector<engine::GameObject*> Halves() {
    std::vector<engine::GameObject*> out;
    for (const char* name : {"g_boxes/Crate_upper", "g_boxes/Crate_lower"}) {
      if (auto* go = w->Find(name)) out.push_back(go);
    }
    return out;
  }

  std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>();
};

TEST_F(Boxes, ACutGivesTwoHalvesWithBodiesConvexCollidersAndOpposedImpulses) {
  game::Box* box = Crate({0, 1, 5}, {2, 1, 1});
  w.Step();
  engine::GameObject* boxObject = &box->gameObject();
  // An oblique cut through the middle, its normal tilted from +x.
  Vec3 normal = glm::normalize(Vec3(1, 0.3f, 0));
  ASSERT_TRUE(box->Cut({0, 1, 5}, normal));
  EXPECT_TRUE(boxObject->isDestroying());
  EXPECT_FALSE(box->Cut({0, 1, 5}, {0, 1, 0})) << "a second contact in the same step cuts nothing more";
  auto halves = Halves();
  ASSERT_EQ(halves.size(), 2u);
  for (auto* half : halves) {
    auto* body = half->GetComponent<engine::Rigidbody>();
    auto* hull = half->GetComponent<engine::MeshCollider>();
    auto* filter = half->GetComponent<engine::MeshFilter>();
    auto* renderer = half->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(body && hull && filter && renderer) << half->name();
    EXPECT_FALSE(body->isKinematic);
    EXPECT_TRUE(hull->convex);
    EXPECT_EQ(hull->points, engine::DistinctPositions(*filter->sharedMesh()));
    EXPECT_GE(hull->points.size(), 6u);
    EXPECT_EQ(half->transform().localScale(), Vec3(2, 1, 1)) << "the halves keep the box's pose";
    auto mesh = filter->sharedMesh();
    ASSERT_EQ(renderer->sharedMaterials().size(), static_cast<std::size_t>(mesh->subMeshCount()));
    EXPECT_EQ(renderer->sharedMaterials().back().get(), material.get())
        << "cut faces wear the box's material";
  }
  w.Step();
  EXPECT_EQ(w->Find("g_boxes/Crate"), nullptr) << "the box is gone";
  Vec3 up = halves[0]->GetComponent<engine::Rigidbody>()->velocity();
  Vec3 down = halves[1]->GetComponent<engine::Rigidbody>()->velocity();
  // Impulse 10 on a body of mass 1, then a few steps of gravity.
  EXPECT_NEAR(glm::dot(up, normal), game::Box::kCutImpulse, 1.0f);
  EXPECT_NEAR(glm::dot(down, normal), -game::Box::kCutImpulse, 1.0f);
  EXPECT_GT(glm::dot(halves[0]->transform().position() - Vec3(0, 1, 5), normal), 0)
      << "upper half on the +side";
}

TEST_F(Boxes, APlaneThatMissesLeavesTheBoxWhole) {
  game::Box* box = Crate({0, 1, 5});
  w.Step();
  EXPECT_FALSE(box->Cut({3, 1, 5}, {1, 0, 0}));
  w.Step();
  EXPECT_NE(w->Find("g_boxes/Crate"), nullptr);
  EXPECT_TRUE(Halves().empty());
}

TEST_F(Boxes, TheShieldStartsTheSwingAndOnlyTheSwingingBladeCuts) {
  game::Player* runner = Runner({0, 0, 0});
  RunnerPart(*runner, "Slice", {0, 1, 1.2f}, {1.2f, 0.2f, 0.6f});
  w.Step(2);
  ASSERT_EQ(runner->upperBodyState, Actor::UpperBodyState::Idle);
  // The blade reaches the box while the upper body is idle: nothing happens.
  game::Box* idleBox = Crate({0, 1, 1.4f}, {0.6f, 0.6f, 0.6f});
  w.Step(3);
  EXPECT_NE(w->Find("g_boxes/Crate"), nullptr);
  EXPECT_TRUE(Halves().empty());
  w->Destroy(&idleBox->gameObject());
  w.Step();

  // A shield ahead of the runner reaches the next box: the runner swings, and the blade then cuts.
  engine::GameObject* shield = RunnerPart(*runner, "PlayerShield", {0, 1, 4}, {2, 2, 1});
  Crate({0, 1, 4}, {0.6f, 0.6f, 0.6f});
  w.Step(3);
  EXPECT_EQ(runner->upperBodyState, Actor::UpperBodyState::Attack);
  EXPECT_NE(w->Find("g_boxes/Crate"), nullptr) << "the shield alone cuts nothing";
  w->Destroy(shield);
  runner->transform().SetPosition({0, 0, 2.8f});  // the blade is at z = 4
  w.Step(3);
  EXPECT_EQ(w->Find("g_boxes/Crate"), nullptr);
  auto halves = Halves();
  ASSERT_EQ(halves.size(), 2u);
  // The blade's right axis is +x: the halves fly apart sideways.
  EXPECT_GT(halves[0]->GetComponent<engine::Rigidbody>()->velocity().x, 5);
  EXPECT_LT(halves[1]->GetComponent<engine::Rigidbody>()->velocity().x, -5);
}

TEST_F(Boxes, ADeadRunnersShieldDoesNotSwing) {
  game::Player* runner = Runner({0, 0, 0});
  w.Step(2);
  runner->SetState(Actor::State::Dead);
  RunnerPart(*runner, "PlayerShield", {0, 1, 2}, {2, 2, 1});
  Crate({0, 1, 2});
  w.Step(3);
  EXPECT_EQ(runner->upperBodyState, Actor::UpperBodyState::Idle);
}

TEST_F(Boxes, ABoxWithNoMeshIsOneLocatedErrorAndStaysInert) {
  testing_support::LogCapture log;
  engine::GameObject* level = w.Make("g_boxes");
  engine::GameObject* go = w.Make("Empty crate", level);
  go->AddComponent<engine::BoxCollider>([](engine::BoxCollider& c) { c.isTrigger = true; });
  auto* box = go->AddComponent<game::Box>();
  w.Step(2);
  EXPECT_FALSE(box->IsCuttable());
  EXPECT_FALSE(box->Cut({0, 0, 0}, {1, 0, 0}));
  w.Step(2);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("Box 'g_boxes/Empty crate': no mesh to cut"), std::string::npos)
      << log.errors()[0];
  EXPECT_FALSE(go->isDestroying());
}

}  // namespace
}  // namespace tracktest
