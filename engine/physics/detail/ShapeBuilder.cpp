// Collider geometry to Bullet shapes, with the checks that keep bad authored values from reaching Bullet.
#include <cmath>
#include <sstream>

// Subclassing Bullet's shapes compiles their inline virtuals here, where GCC misreads one of them.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include "engine/core/GameObject.h"
#include "engine/physics/detail/Simulation.h"

namespace engine::physics_detail {
namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Str(const Vec3& v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

// A body's compound drops a child's contact as soon as the child's box stops overlapping the other
// object's, which happens to a body resting exactly on the ground (gap 1e-6). Padding every box by
// the contact threshold keeps resting contacts alive; the narrow phase still measures exactly.
constexpr btScalar kAabbPad = 0.02f;

template <class Base>
class Padded final : public Base {
 public:
  using Base::Base;
  void getAabb(const btTransform& t, btVector3& lo, btVector3& hi) const override {
    Base::getAabb(t, lo, hi);
    lo -= btVector3(kAabbPad, kAabbPad, kAabbPad);
    hi += btVector3(kAabbPad, kAabbPad, kAabbPad);
  }
};

// Bullet rounds a box's corners and edges by its margin; a small one keeps corners sharp enough for
// exact push-outs. It also stays below the box's own half size.
constexpr float kBoxMargin = 0.005f;
std::unique_ptr<btCollisionShape> MakeBox(const Vec3& half) {
  auto box = std::make_unique<Padded<btBoxShape>>(ToBt(half));
  float smallest = std::min({half.x, half.y, half.z});
  box->setMargin(std::min(kBoxMargin, smallest * 0.5f));
  return box;
}

}  // namespace

std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& desc, const Vec3& scale, std::string* error,
                                             std::string* warning) {
  Vec3 s = glm::abs(scale);
  if (!Finite(desc.center)) {
    *error = "center " + Str(desc.center) + " is not a finite position";
    return nullptr;
  }
  if (!Finite(s)) {
    *error = "object scale " + Str(scale) + " is not finite";
    return nullptr;
  }
  if (s == Vec3(0)) {
    // Shrunk to nothing (a hidden pickup): it touches nothing until it grows again. Not an error.
    return nullptr;
  }
  switch (desc.kind) {
    case ColliderShape::Kind::Box: {
      if (!Finite(desc.size)) {
        *error = "size " + Str(desc.size) + " is not finite";
        return nullptr;
      }
      Vec3 size = desc.size;
      if (size.x < 0 || size.y < 0 || size.z < 0) {
        *warning = "size " + Str(size) + " has negative parts; using their absolute values";
        size = glm::abs(size);
      }
      return MakeBox(size * s * 0.5f);
    }
    case ColliderShape::Kind::Sphere: {
      float r = desc.radius;
      if (!std::isfinite(r)) {
        *error = "radius is not finite";
        return nullptr;
      }
      if (r < 0) {
        *warning = "radius " + std::to_string(r) + " is negative; using its absolute value";
        r = -r;
      }
      return std::make_unique<Padded<btSphereShape>>(r * std::max({s.x, s.y, s.z}));
    }
    case ColliderShape::Kind::Capsule: {
      float r = desc.radius, h = desc.height;
      int axis = desc.direction;
      if (!std::isfinite(r) || !std::isfinite(h)) {
        *error = "radius or height is not finite";
        return nullptr;
      }
      if (axis < 0 || axis > 2) {
        *warning = "direction " + std::to_string(axis) + " is not 0 (x), 1 (y) or 2 (z); using 1";
        axis = 1;
      }
      if (r < 0 || h < 0) {
        *warning = "radius " + std::to_string(r) + " or height " + std::to_string(h) +
                   " is negative; using absolute values";
        r = std::fabs(r);
        h = std::fabs(h);
      }
      float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      float radius = r * across;
      float length = std::max(h * s[axis], 2 * radius);
      float cylinder = length - 2 * radius;
      if (axis == 0) return std::make_unique<Padded<btCapsuleShapeX>>(radius, cylinder);
      if (axis == 2) return std::make_unique<Padded<btCapsuleShapeZ>>(radius, cylinder);
      return std::make_unique<Padded<btCapsuleShape>>(radius, cylinder);
    }
    case ColliderShape::Kind::ConvexMesh: {
      if (!desc.points || desc.points->empty()) {
        *error = "the mesh has no points";
        return nullptr;
      }
      auto hull = std::make_unique<Padded<btConvexHullShape>>();
      for (const Vec3& p : *desc.points) {
        if (!Finite(p)) {
          *error = "mesh point " + Str(p) + " is not finite";
          return nullptr;
        }
        hull->addPoint(ToBt(p * scale), false);
      }
      hull->recalcLocalAabb();
      // A hull's margin grows it outwards; keep the growth small.
      hull->setMargin(0.005f);
      return hull;
    }
  }
  *error = "unknown collider kind";
  return nullptr;
}

btTransform ColliderFrameAt(const Collider& c, const ColliderShape& desc, const Vec3& position,
                            const Quat& rotation) {
  Vec3 scaled = desc.center * c.transform().lossyScale();
  Vec3 origin = position + rotation * scaled;
  return btTransform(ToBt(rotation), ToBt(origin));
}

btTransform ColliderFrame(const Collider& c, const ColliderShape& desc) {
  const Transform& t = c.transform();
  return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(desc.center)));
}

bool InsideWorld(const Vec3& p) {
  return Finite(p) && std::fabs(p.x) <= kWorldExtent && std::fabs(p.y) <= kWorldExtent &&
         std::fabs(p.z) <= kWorldExtent;
}

bool InsideWorld(const btCollisionShape& shape, const btTransform& frame) {
  if (!InsideWorld(FromBt(frame.getOrigin()))) return false;
  btVector3 lo, hi;
  shape.getAabb(frame, lo, hi);
  return InsideWorld(FromBt(lo)) && InsideWorld(FromBt(hi));
}

}  // namespace engine::physics_detail
