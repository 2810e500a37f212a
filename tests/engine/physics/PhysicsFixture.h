#pragma once
// A headless world stepped one fixed step per frame, with helpers to build bodies and colliders and a
// component that writes down every contact call it receives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestWorld.h"

namespace physicstest {

/// Every contact call, as "<receiver>:<Kind> <other> @<fixed step>".
class ContactLog : public engine::Component {
  ENGINE_COMPONENT(ContactLog, engine::Component)
 public:
  static inline std::vector<std::string>* sink = nullptr;

  void OnTriggerEnter(engine::Collider* o) override { Note("TriggerEnter", o); }
  void OnTriggerStay(engine::Collider* o) override { Note("TriggerStay", o); }
  void OnTriggerExit(engine::Collider* o) override { Note("TriggerExit", o); }
  void OnCollisionEnter(const engine::Collision& c) override {
    lastCollision = c;
    Note("CollisionEnter", c.collider);
  }
  void OnCollisionStay(const engine::Collision& c) override { Note("CollisionStay", c.collider); }
  void OnCollisionExit(const engine::Collision& c) override { Note("CollisionExit", c.collider); }

  engine::Collision lastCollision;

 private:
  void Note(const char* what, engine::Collider* other);
};

/// Sets its rigid body's velocity every fixed update, as a runner does.
class VelocityDriver : public engine::Component {
  ENGINE_COMPONENT(VelocityDriver, engine::Component)
 public:
  engine::Vec3 velocity{0, 0, 0};
  void FixedUpdate() override;
};

class PhysicsTest : public ::testing::Test {
 public:
  PhysicsTest() { ContactLog::sink = &log; }
  ~PhysicsTest() override { ContactLog::sink = nullptr; }

  /// Runs `n` frames of exactly one fixed step each.
  void StepFixed(int n = 1) {
    for (int i = 0; i < n; ++i) w->StepFrame(0.02f);
  }
  int FixedStep() { return static_cast<int>(std::lround(w.world().time().fixedTime / 0.02)); }

  engine::GameObject* Box(const std::string& name, const engine::Vec3& position, const engine::Vec3& size,
                          bool trigger = false, engine::GameObject* parent = nullptr);
  engine::GameObject* Sphere(const std::string& name, const engine::Vec3& position, float radius);
  /// Static ground: a 4 × 1 × 200 box whose top is at y = 0.
  engine::GameObject* Ground(const std::string& name = "ground");
  /// A capsule body of radius 0.5 and height 2 standing with its bottom at `position.y - 1`.
  engine::GameObject* CapsuleBody(const std::string& name, const engine::Vec3& position);
  ContactLog* Listen(engine::GameObject* go) { return go->AddComponent<ContactLog>(); }

  /// Log lines whose text contains `fragment`.
  std::vector<std::string> Lines(const std::string& fragment) const;

  testing_support::TestWorld w;
  std::vector<std::string> log;
};

}  // namespace physicstest
