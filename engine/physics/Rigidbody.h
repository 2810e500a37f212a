#pragma once
// A simulated body. Colliders on its object and below it (down to the next Rigidbody) form its shape;
// each keeps its own layer for the collision matrix.
// Dynamic bodies move by forces, gravity and contacts and write their pose back to the transform after
// each step; kinematic bodies follow their transform and push dynamic ones. Moving a dynamic body's
// transform by hand teleports it at the next step.
#include <array>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/core/Math.h"

namespace engine {

namespace physics_detail {
struct BodyEntry;
class Simulation;
}  // namespace physics_detail

/// Axes a body may not move along or turn about. Combine with |.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
  FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

/// Data files write constraints as a list of names (["FreezeRotation", "FreezePositionY"]) or a number.
template <>
struct FieldCodec<RigidbodyConstraints> {
  static Status Read(RigidbodyConstraints& out, const Json& j, ReadContext& ctx);
  static Json Write(const RigidbodyConstraints& v);
};

/// Force: continuous, mass-scaled, over the next step. Acceleration: continuous, mass ignored.
/// Impulse: instant, mass-scaled. VelocityChange: instant, mass ignored.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Component {
  ENGINE_COMPONENT(Rigidbody, Component)
 public:
  ~Rigidbody() override;

  // Authored settings; changes apply at the next step.
  /// Kilograms, greater than zero (a bad value is logged and replaced by 1).
  float mass = 1;
  /// Linear and angular damping per second, 0 = none.
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  /// World-space velocity in units per second.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  /// World-space angular velocity in radians per second (axis × rate).
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);

  /// Switching to kinematic stops the body; switching back starts it from rest.
  void SetKinematic(bool kinematic);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  /// A force at a world point: the part off the centre also turns the body.
  void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);

  /// World position and rotation of the body (its transform's).
  Vec3 position() const;
  Quat rotation() const;
  /// Bodies never sleep here, so contacts never go quiet while resting.
  bool IsSleeping() const { return false; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("mass", &Rigidbody::mass);
    f.Add("drag", &Rigidbody::drag);
    f.Add("angularDrag", &Rigidbody::angularDrag);
    f.Add("useGravity", &Rigidbody::useGravity);
    f.Add("isKinematic", &Rigidbody::isKinematic);
    f.Add("constraints", &Rigidbody::constraints);
    f.Add("velocity", &Rigidbody::velocity_);
    f.Add("angularVelocity", &Rigidbody::angularVelocity_);
  }

 private:
  friend class PhysicsSystem;
  friend class physics_detail::Simulation;
  physics_detail::BodyEntry* entry_ = nullptr;
  // Used until the body is simulated (and authored): then the simulation holds the live values.
  Vec3 velocity_{0, 0, 0};
  Vec3 angularVelocity_{0, 0, 0};
  // Forces and torques given before the body is simulated, applied in its first step.
  Vec3 pendingForce_{0, 0, 0};
  Vec3 pendingTorque_{0, 0, 0};
};

}  // namespace engine
