/*
 * Builds the bodies and colliders the physics tests share and turns contact calls into text lines.
 * Contacts reach Note, which appends to the running fixture's log through the static sink, and
 * Lines later filters that log by substring. The fixture points sink at its log on construction
 * and clears it before its members are destroyed, so contact calls during teardown write nothing.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/TypeOf.h"

namespace physicstest {

ENGINE_DEFINE_COMPONENT(ContactLog)
ENGINE_DEFINE_COMPONENT(VelocityDriver)

using namespace engine;

void ContactLog::Note(const char* what, Collider* other) {
  if (!sink) return;
  // Rounded, not truncated, because a quotient such as 40.9999 must still count as step 41.
  int step = static_cast<int>(std::lround(gameObject().world().time().fixedTime / 0.02));
  sink->push_back(gameObject().name() + ":" + what + " " + (other ? other->gameObject().name() : "<null>") +
                  " @" + std::to_string(step));
}

void VelocityDriver::FixedUpdate() {
  if (auto* rb = GetComponent<Rigidbody>()) {
    Vec3 v = velocity;
    // The body's own vertical speed is kept, so gravity and ground contact still act while x and z
    // are driven.
    v.y = rb->velocity().y;
    rb->SetVelocity(v);
  }
}

GameObject* PhysicsTest::Box(const std::string& name, const Vec3& position, const Vec3& size, bool trigger,
                             GameObject* parent) {
  GameObject* go = w.Make(name, parent);
  // Set after parenting and in world space, so a child's position is not relative to its parent.
  go->transform().SetPosition(position);
  auto* box = go->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return go;
}

GameObject* PhysicsTest::Sphere(const std::string& name, const Vec3& position, float radius) {
  GameObject* go = w.Make(name);
  go->transform().SetPosition(position);
  go->AddComponent<SphereCollider>()->radius = radius;
  return go;
}

GameObject* PhysicsTest::Ground(const std::string& name) {
  return Box(name, Vec3(0, -0.5f, 0), Vec3(4, 1, 200));
}

GameObject* PhysicsTest::CapsuleBody(const std::string& name, const Vec3& position) {
  GameObject* go = w.Make(name);
  go->transform().SetPosition(position);
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->radius = 0.5f;
  capsule->height = 2;
  capsule->material = PhysicMaterial::Make(0, 0, PhysicMaterialCombine::Minimum);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->constraints = RigidbodyConstraints::FreezeRotation;
  return go;
}

std::vector<std::string> PhysicsTest::Lines(const std::string& fragment) const {
  std::vector<std::string> out;
  for (const auto& l : log) {
    if (l.find(fragment) != std::string::npos) out.push_back(l);
  }
  return out;
}

}  // namespace physicstest
