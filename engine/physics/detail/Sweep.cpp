// Moving a character capsule through the scene: sweep, stop short by the skin width, slide, repeat.
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/detail/Simulation.h"

namespace engine::physics_detail {
namespace {

// Upper bound on sweeps per call; motion still left after the fourth hit is dropped, so a tight
// corner cannot loop endlessly.
constexpr int kSlides = 4;

// Keeps the nearest hit that really blocks the capsule: needsCollision rejects whole objects
// before the shape test, addSingleResult rejects single surfaces after it.
class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  SweepCallback(const Simulation& sim, const btVector3& from, const btVector3& to, const ColliderEntry* self,
                int layer)
      : ClosestConvexResultCallback(from, to), sim_(sim), self_(self), layer_(layer) {}

  // Replaces the base class's group and mask test with the layer table. A body is accepted if any
  // of its solid colliders' layers collides with the character's, since one compound can mix
  // layers.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    auto* tag = static_cast<ObjectTag*>(object->getUserPointer());
    if (!tag || tag->kind == ObjectKind::Trigger) return false;
    if (tag->kind == ObjectKind::Body)
      return sim_.AnyLayersCollide(1u << (layer_ & 31), tag->body->layerBits);
    // The sweep starts where the character's own collider stands, so that one must not count as an
    // obstacle.
    if (tag->collider == self_) return false;
    return sim_.LayersCollide(layer_, tag->collider->layer);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    // The hit normal may arrive in the object's local space, but the sweep direction it is
    // compared with is in world space.
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Surfaces it is moving away from (or along) never stop it.
    if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0) return m_closestHitFraction;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
  }

 private:
  const Simulation& sim_;
  const ColliderEntry* self_;
  int layer_;
};

}  // namespace

Vec3 Simulation::Sweep(const CharacterController& cc, const Vec3& motion, CollisionFlags* flags) {
  EnsureSynced();
  *flags = CollisionFlags::None;
  ColliderShape desc = cc.shape();
  std::string error, warning;
  auto shape = BuildShape(desc, cc.transform().lossyScale(), &error, &warning);
  // A zero scale gives no shape and no error, and yields no movement. Summing the components
  // catches NaN or infinity in any of them with one test.
  if (!shape || !std::isfinite(motion.x + motion.y + motion.z)) return Vec3(0);
  auto* convex = static_cast<btConvexShape*>(shape.get());
  float skin = std::isfinite(cc.skinWidth) ? std::max(0.0f, cc.skinWidth) : 0.0f;
  float cosSlope = std::cos(math::Clamp(cc.slopeLimit, 0, 90) * math::kDeg2Rad);
  // Always upright, whatever its object's rotation.
  Vec3 origin = cc.transform().TransformPoint(desc.center);
  Vec3 pos = origin;
  Vec3 remaining = motion;
  int layer = cc.gameObject().layer();
  for (int i = 0; i < kSlides; ++i) {
    float length = glm::length(remaining);
    if (length < 1e-6f) break;
    Vec3 dir = remaining / length;
    btTransform from(btQuaternion::getIdentity(), ToBt(pos));
    btTransform to(btQuaternion::getIdentity(), ToBt(pos + remaining));
    SweepCallback cb(*this, from.getOrigin(), to.getOrigin(), cc.entry_, layer);
    dynamics_->convexSweepTest(convex, from, to, cb);
    if (!cb.hasHit()) {
      pos += remaining;
      break;
    }
    // With length 1, hit fraction 0.5 and skin 0.08 the capsule advances 0.42. A hit closer than
    // the skin gives 0, never a step backwards.
    float travel = std::max(0.0f, length * cb.m_closestHitFraction - skin);
    pos += dir * travel;
    Vec3 n = math::Normalize(FromBt(cb.m_hitNormalWorld));
    // For a slope limit of 45 degrees cosSlope is about 0.707: flat ground (n.y = 1) sets Below, a
    // wall (n.y = 0) sets Sides. Flags add up over all slides.
    if (n.y >= cosSlope) {
      *flags = *flags | CollisionFlags::Below;
    } else if (n.y <= -cosSlope) {
      *flags = *flags | CollisionFlags::Above;
    } else {
      *flags = *flags | CollisionFlags::Sides;
    }
    // Removes the part of the unused motion that points into the surface: left (1, -1, 0) on a
    // floor with normal (0, 1, 0) becomes (1, 0, 0).
    Vec3 left = remaining - dir * travel;
    remaining = left - n * glm::dot(left, n);
  }
  return pos - origin;
}

}  // namespace engine::physics_detail
