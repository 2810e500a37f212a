// The same scene and inputs give bit-identical trajectories and contact logs, run after run.
#include <cstring>

#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

struct Recording {
  std::vector<float> trajectory;
  std::vector<std::string> contacts;
};

// A pile of boxes and spheres dropped onto a ramp and each other, and a steered runner among them.
Recording Simulate() {
  struct Local : PhysicsTest {
    void TestBody() override {}
  } t;
  t.Ground();
  GameObject* ramp = t.Box("ramp", Vec3(0, 0.5f, 6), Vec3(4, 0.2f, 4));
  ramp->transform().SetRotation(math::Euler(Vec3(-20, 0, 0)));
  std::vector<GameObject*> bodies;
  for (int i = 0; i < 24; ++i) {
    Vec3 p(-1.5f + (i % 4), 2 + (i / 4) * 1.1f, 5 + 0.3f * (i % 3));
    GameObject* go = i % 2 ? t.Box("b" + std::to_string(i), p, Vec3(0.6f, 0.6f, 0.6f))
                           : t.Sphere("s" + std::to_string(i), p, 0.35f);
    go->AddComponent<Rigidbody>()->mass = 0.5f + 0.1f * i;
    t.Listen(go);
    bodies.push_back(go);
  }
  GameObject* runner = t.CapsuleBody("runner", Vec3(0, 1, 0));
  runner->AddComponent<VelocityDriver>()->velocity = Vec3(0.5f, 0, 4);
  t.Listen(runner);
  bodies.push_back(runner);
  Recording run;
  for (int step = 0; step < 150; ++step) {
    if (step == 40) bodies[3]->GetComponent<Rigidbody>()->AddForce(Vec3(0, 6, 1), ForceMode::Impulse);
    t.StepFixed(1);
    for (GameObject* go : bodies) {
      Vec3 p = go->transform().position();
      Quat q = go->transform().rotation();
      run.trajectory.insert(run.trajectory.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
  }
  run.contacts = t.log;
  return run;
}

TEST(Determinism, TwoRunsAreBitIdentical) {
  Recording a = Simulate();
  Recording b = Simulate();
  ASSERT_EQ(a.trajectory.size(), b.trajectory.size());
  EXPECT_EQ(std::memcmp(a.trajectory.data(), b.trajectory.data(), a.trajectory.size() * sizeof(float)), 0);
  EXPECT_EQ(a.contacts, b.contacts);
  // The scene did something worth comparing: bodies met each other and the ground.
  EXPECT_GT(a.contacts.size(), 1000u);
}

}  // namespace
}  // namespace physicstest
