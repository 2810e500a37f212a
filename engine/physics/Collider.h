#pragma once
// Base of every collider. A collider belongs to the nearest Rigidbody on its object or above it; with
// none it is static. Changes (enable, layer, trigger flag, shape, parent) take effect at the next step.
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class Rigidbody;
namespace physics_detail {
struct ColliderEntry;
class Simulation;
}  // namespace physics_detail

/// The geometry a collider hands to the simulation, in its object's local space before scaling.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule, ConvexMesh };
  Kind kind = Kind::Box;
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};                         // box
  float radius = 0.5f;                        // sphere, capsule
  float height = 2;                           // capsule, end to end
  int direction = 1;                          // capsule axis: 0 x, 1 y, 2 z
  const std::vector<Vec3>* points = nullptr;  // convex mesh
  bool operator==(const ColliderShape& o) const;
};

class Collider : public Component {
  ENGINE_COMPONENT(Collider, Component)
 public:
  ~Collider() override;

  /// A trigger reports overlaps (OnTrigger*) and never pushes anything.
  bool isTrigger = false;
  /// Shared surface material; none means friction 0.6, no bounce.
  AssetRef<PhysicMaterial> material;

  /// The nearest Rigidbody on this object or above it, or null when static.
  Rigidbody* attachedRigidbody() const;
  /// World-space box around the collider at its transform's current pose (also while disabled).
  Bounds bounds() const;
  /// Geometry in local space (before the object's scale).
  virtual ColliderShape shape() const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("isTrigger", &Collider::isTrigger);
    f.Add("material", &Collider::material);
  }

 private:
  friend class PhysicsSystem;
  friend class physics_detail::Simulation;
  physics_detail::ColliderEntry* entry_ = nullptr;
};

}  // namespace engine

// Every kind of collider, for code written against the base header.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
