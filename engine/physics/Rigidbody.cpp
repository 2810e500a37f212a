/*
 * Lets callers set velocities and push a body whether or not it is simulated yet, and converts its
 * constraint flags to and from JSON. The motion methods ask Live() for the Bullet body and act on
 * it if there is one; otherwise velocities and pending forces gather in the component's fields.
 * Enabling tracks the component with the world's PhysicsSystem, disabling only marks the
 * simulation dirty, and destruction untracks it.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/detail/Simulation.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Rigidbody)

namespace {

struct ConstraintName {
  const char* name;
  RigidbodyConstraints value;
};
// Write() relies on this order: entries 1 to 6 must stay the single-axis flags.
constexpr ConstraintName kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};
constexpr int kAllConstraintBits = static_cast<int>(RigidbodyConstraints::FreezeAll);

// Returns null until the component has an entry with a body. Callers use it before testing
// isKinematic, so that body and flag agree by then.
btRigidBody* Live(physics_detail::BodyEntry* e, const Rigidbody& rb) {
  if (!e || !e->body) return nullptr;
  // The kinematic flag may have been switched since the last step: settle it first, so that a
  // velocity given right after switching to dynamic is kept.
  if (e->kinematic != rb.isKinematic) {
    if (auto* system = PhysicsSystem::Of(rb.gameObject().world())) system->simulation().Refresh(*e);
  }
  return e->body.get();
}

}  // namespace

// Names in a list are OR-ed together, and an empty list means None. `out` is assigned only after
// everything has parsed, so a failed read leaves it unchanged.
Status FieldCodec<RigidbodyConstraints>::Read(RigidbodyConstraints& out, const Json& j, ReadContext&) {
  auto byName = [](const std::string& name, int& bits) {
    for (const auto& c : kConstraintNames) {
      if (name == c.name) {
        bits |= static_cast<int>(c.value);
        return true;
      }
    }
    return false;
  };
  int bits = 0;
  if (j.is_number_integer()) {
    bits = j.get<int>();
    // The flags start at bit 1, so the full mask is 126: 12 (position Y and Z) passes, while 1 and
    // negative numbers fail.
    if (bits & ~kAllConstraintBits)
      return Status::Fail("constraint bits " + std::to_string(bits) + " out of range");
  } else if (j.is_string()) {
    if (!byName(j.get<std::string>(), bits))
      return Status::Fail("unknown constraint \"" + j.get<std::string>() + "\"");
  } else if (j.is_array()) {
    for (const auto& item : j) {
      if (!item.is_string()) return Status::Fail("constraints must be names, got " + detail::JsonKind(item));
      if (!byName(item.get<std::string>(), bits)) {
        return Status::Fail("unknown constraint \"" + item.get<std::string>() + "\"");
      }
    }
  } else {
    return Status::Fail("expected constraint names or a number, got " + detail::JsonKind(j));
  }
  out = static_cast<RigidbodyConstraints>(bits);
  return {};
}

Json FieldCodec<RigidbodyConstraints>::Write(const RigidbodyConstraints& v) {
  Json a = Json::array();
  // Combined flags are split up: FreezePosition with FreezeRotationY is written as four names,
  // which Read() joins again. None becomes an empty list.
  for (int i = 1; i <= 6; ++i) {  // the single-axis names
    if (static_cast<int>(v) & static_cast<int>(kConstraintNames[i].value))
      a.push_back(kConstraintNames[i].name);
  }
  return a;
}

Rigidbody::~Rigidbody() {
  if (entry_) {  // only tracked bodies have one, and they are attached
    if (auto* system = PhysicsSystem::Of(gameObject().world())) system->Untrack(*this);
  }
}

void Rigidbody::OnEnable() {
  if (auto* system = PhysicsSystem::Of(gameObject().world())) system->Track(*this);
}

void Rigidbody::OnDisable() {
  // The entry stays tracked while disabled; only destruction removes it.
  if (auto* system = PhysicsSystem::Of(gameObject().world())) system->MarkDirty();
}

void Rigidbody::OnDestroy() {
  if (auto* system = PhysicsSystem::Of(gameObject().world())) system->Untrack(*this);
}

Vec3 Rigidbody::velocity() const {
  if (btRigidBody* b = Live(entry_, *this)) return physics_detail::FromBt(b->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  // Stored even when a live kinematic body ignores it.
  velocity_ = v;
  if (btRigidBody* b = Live(entry_, *this); b && !isKinematic) {
    // The factor scales each axis: with (1, 0, 1), a velocity of (3, 4, 0) becomes (3, 0, 0).
    b->setLinearVelocity(physics_detail::ToBt(v) * b->getLinearFactor());
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = Live(entry_, *this)) return physics_detail::FromBt(b->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  if (btRigidBody* b = Live(entry_, *this); b && !isKinematic) {
    b->setAngularVelocity(physics_detail::ToBt(w) * b->getAngularFactor());
  }
}

void Rigidbody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  // Called for its side effect: an existing body switches mode now instead of at the next step.
  Live(entry_, *this);
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  float m = mass > 0 ? mass : 1;
  btRigidBody* b = Live(entry_, *this);
  // Only a live kinematic body drops the push; without a body it is stored, whatever the flag
  // says.
  if (b && isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      Vec3 f = mode == ForceMode::Force ? force : force * m;
      if (b) {
        b->applyCentralForce(physics_detail::ToBt(f));
      } else {
        pendingForce_ += f;
      }
      break;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      // An impulse of 10 on a mass of 2 changes the velocity by 5; a velocity change of 10 adds
      // 10.
      Vec3 dv = mode == ForceMode::Impulse ? force / m : force;
      SetVelocity(velocity() + dv * glm::vec3(b ? physics_detail::FromBt(b->getLinearFactor()) : Vec3(1)));
      break;
    }
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  btRigidBody* b = Live(entry_, *this);
  if (b && isKinematic) return;
  if (!b) {
    // Without a body there is no inertia yet: treat the body as a unit sphere of its mass.
    float m = mass > 0 ? mass : 1;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
      pendingTorque_ += mode == ForceMode::Force ? torque : torque * m;
    } else {
      angularVelocity_ += mode == ForceMode::Impulse ? torque / m : torque;
    }
    return;
  }
  btVector3 t = physics_detail::ToBt(torque);
  btMatrix3x3 invInertia = b->getInvInertiaTensorWorld();
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(t);
      break;
    case ForceMode::Acceleration: {
      btScalar det = invInertia.determinant();
      // Bullet takes a torque, so the wanted angular acceleration is multiplied by the world
      // inertia, the inverse of the matrix held. With a determinant of 0 there is no inverse, and
      // nothing is applied.
      if (det != 0) b->applyTorque(invInertia.inverse() * t);
      break;
    }
    case ForceMode::Impulse:
      b->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
      break;
  }
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  AddForce(force, mode);
  Vec3 arm = position - this->position();
  float m = mass > 0 ? mass : 1;
  Vec3 torque = glm::cross(arm, force);
  // The mass-free modes are turned into a real torque and passed on as Force or Impulse, so that
  // the inertia decides the turn; AddTorque would otherwise take the value as the angular change
  // itself. For mass 2, an acceleration of (0, 3, 0) at arm (1, 0, 0) gives (0, 0, 3), then (0, 0,
  // 6).
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) torque *= m;
  AddTorque(torque, mode == ForceMode::Acceleration     ? ForceMode::Force
                    : mode == ForceMode::VelocityChange ? ForceMode::Impulse
                                                        : mode);
}

// Read from the transform, so a move made by hand shows here before the next step passes it to the
// simulation.
Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

}  // namespace engine
