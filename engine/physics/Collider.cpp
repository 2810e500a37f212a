/*
 * Connects colliders to their world's PhysicsSystem and computes their world-space boxes. OnEnable
 * tracks the collider, OnDisable only marks the system dirty, and OnDestroy untracks it.
 * Subclasses supply the geometry through shape(), which bounds() combines with the transform.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Collider)

namespace {
// NaN equals NaN here, so a bad value is reported once rather than rebuilt every step.
bool Same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }
bool Same(const Vec3& a, const Vec3& b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
}  // namespace

// Compares just the fields the kind uses, so a differing radius does not make two boxes unequal.
bool ColliderShape::operator==(const ColliderShape& o) const {
  if (kind != o.kind || !Same(center, o.center)) return false;
  switch (kind) {
    case Kind::Box:
      return Same(size, o.size);
    case Kind::Sphere:
      return Same(radius, o.radius);
    case Kind::Capsule:
      return Same(radius, o.radius) && Same(height, o.height) && direction == o.direction;
    case Kind::ConvexMesh:
      return true;  // points are compared by the simulation
  }
  return true;
}

Collider::~Collider() {
  if (entry_) {  // only tracked colliders have one, and they are attached
    if (auto* system = PhysicsSystem::Of(gameObject().world())) system->Untrack(*this);
  }
}

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() {
  if (auto* system = PhysicsSystem::Of(gameObject().world())) system->Track(*this);
}

void Collider::OnDisable() {
  if (auto* system = PhysicsSystem::Of(gameObject().world())) system->MarkDirty();
}

void Collider::OnDestroy() {
  if (auto* system = PhysicsSystem::Of(gameObject().world())) system->Untrack(*this);
}

Bounds Collider::bounds() const {
  ColliderShape s = shape();
  const Transform& t = transform();
  Vec3 scale = glm::abs(t.lossyScale());
  Quat rot = t.rotation();
  Vec3 c = t.TransformPoint(s.center);
  Mat4 basis = glm::mat4_cast(rot);
  // Summing the absolute rotated half-axes gives the world half extents. Half sizes (1, 2, 3)
  // turned 90 degrees about z give (2, 1, 3), so the box measures (4, 2, 6).
  auto orientedBox = [&](const Vec3& half) {
    Vec3 e{0, 0, 0};
    for (int axis = 0; axis < 3; ++axis) {
      Vec3 column = Vec3(basis[axis]) * half[axis];
      e += glm::abs(column);
    }
    return Bounds(c, e * 2.0f);
  };
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      return orientedBox(glm::abs(s.size) * scale * 0.5f);
    case ColliderShape::Kind::Sphere: {
      // A sphere stays a sphere under uneven scale, sized by the largest axis.
      float r = std::fabs(s.radius) * std::max({scale.x, scale.y, scale.z});
      return Bounds(c, Vec3(2 * r));
    }
    case ColliderShape::Kind::Capsule: {
      int axis = s.direction >= 0 && s.direction <= 2 ? s.direction : 1;
      float r = std::fabs(s.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      // The half height never drops below the radius, so a short capsule becomes a sphere. With
      // radius 0.5, height 2, the y axis and scale (1, 3, 2), r is 1 and half is 3, giving an
      // unrotated box of (2, 6, 2).
      float half = std::max(std::fabs(s.height) * scale[axis] * 0.5f, r);
      Vec3 along = Vec3(basis[axis]) * (half - r);
      return Bounds(c, (glm::abs(along) + Vec3(r)) * 2.0f);
    }
    case ColliderShape::Kind::ConvexMesh: {
      if (!s.points || s.points->empty()) return Bounds(c, Vec3(0));
      // Starts at the first point, because starting at the object's origin would wrongly include
      // it.
      Bounds b(t.TransformPoint((*s.points)[0]), Vec3(0));
      for (const Vec3& p : *s.points) b.Encapsulate(t.TransformPoint(p));
      return b;
    }
  }
  return Bounds(c, Vec3(0));
}

}  // namespace engine
