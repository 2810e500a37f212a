// Ray, overlap and penetration queries against the simulation.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/detail/Simulation.h"

namespace engine::physics_detail {
namespace {

// Infinite rays are cut here; float fractions of longer rays lose too much precision.
constexpr float kLongestRay = 10000.0f;

// Which colliders a query reports.
enum class Reports { Solids, Both, Triggers };

// Null is a normal argument: EntryOf returns it for an object without a tag and for a child slot
// whose collider was unbuilt. An entry can also be built but not valid, when BuildShape returned
// no shape.
bool Accepts(const ColliderEntry* e, int layerMask, Reports reports) {
  if (!e || !e->built || !e->valid) return false;
  // With mask 8 and layer 3, 8 >> 3 is 1 and the collider passes; layer 2 gives 2, whose low bit
  // is 0. The layer must lie within 0 to 31 for the shift to be defined.
  if (!((static_cast<unsigned>(layerMask) >> e->layer) & 1u)) return false;
  return reports == Reports::Both || e->trigger == (reports == Reports::Triggers);
}

// UseGlobal is resolved when the query runs, so a changed global setting counts from the next
// query without a sync. A value outside the enum ends up as Both.
Reports ReportsOf(const Simulation& sim, QueryTriggerInteraction t) {
  switch (t) {
    case QueryTriggerInteraction::UseGlobal:
      return sim.queriesHitTriggers() ? Reports::Both : Reports::Solids;
    case QueryTriggerInteraction::Ignore:
      return Reports::Solids;
    case QueryTriggerInteraction::Collide:
      return Reports::Both;
    case QueryTriggerInteraction::Only:
      return Reports::Triggers;
  }
  return Reports::Both;
}

// A body's own object holds only its solid colliders (its triggers are objects of their own).
bool MayReport(const ObjectTag& tag, int layerMask, Reports reports) {
  // A body can hold children on several layers, so the layer mask cannot be judged here; Accepts
  // settles it per child once a hit names one.
  if (tag.kind == ObjectKind::Body) return reports != Reports::Triggers;  // children checked one by one
  return Accepts(tag.collider, layerMask, reports);
}

struct RayHitRecord {
  ColliderEntry* entry;
  float fraction;
  btVector3 normal;
};

// Collects the nearest hit per collider; `closestOnly` narrows the search as hits come in.
class RayCollector final : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(int layerMask, Reports reports, bool closestOnly)
      : layerMask_(layerMask), reports_(reports), closestOnly_(closestOnly) {}

  // Replaces Bullet's own group and mask test, so the bits given when an object was added play no
  // part in ray queries.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    auto* tag = static_cast<ObjectTag*>(object->getUserPointer());
    return tag && MayReport(*tag, layerMask_, reports_);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet puts the child's index in m_triangleIndex. A plain shape comes
    // without local info, and EntryOf then uses the collider in the object's tag.
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = Simulation::EntryOf(r.m_collisionObject, index);
    // A refused hit must leave m_closestHitFraction alone; shortening the ray to it would hide an
    // accepted collider farther along.
    if (!Accepts(e, layerMask_, reports_)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // One collider can be reported more than once. Fractions 0.6 and then 0.4 for the same entry
    // leave a single record at 0.4.
    auto it = std::find_if(hits.begin(), hits.end(), [e](const RayHitRecord& h) { return h.entry == e; });
    if (it == hits.end()) {
      hits.push_back({e, r.m_hitFraction, n});
    } else if (r.m_hitFraction < it->fraction) {
      *it = {e, r.m_hitFraction, n};
    }
    m_collisionObject = r.m_collisionObject;
    // The fraction starts at 1, the whole ray. Lowering it lets Bullet skip what lies farther
    // away, while RaycastAll needs it to stay at 1 to see past the first hit. Farther hits
    // recorded earlier stay in `hits`, so Raycast still has to pick the minimum.
    if (closestOnly_) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
    return closestOnly_ ? m_closestHitFraction : btScalar(1);
  }

  std::vector<RayHitRecord> hits;

 private:
  int layerMask_;
  Reports reports_;
  bool closestOnly_;
};

// Reduces the contact points between a probe and the world to distinct colliders. One collider can
// yield several points, hence the search in `found` before adding.
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const btCollisionObject& probe, int layerMask, Reports reports)
      : probe_(probe), layerMask_(layerMask), reports_(reports) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
    auto* tag = static_cast<ObjectTag*>(object->getUserPointer());
    return tag && object != &probe_ && MayReport(*tag, layerMask_, reports_);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet can report points for shapes that are near but apart. A distance of exactly 0 counts
    // as an overlap.
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the pair in either order, so the probe is recognised by address and the
    // index is taken from the other side.
    bool probeFirst = w0->getCollisionObject() == &probe_;
    ColliderEntry* e = Simulation::EntryOf(probeFirst ? w1->getCollisionObject() : w0->getCollisionObject(),
                                           probeFirst ? index1 : index0);
    if (Accepts(e, layerMask_, reports_) && std::find(found.begin(), found.end(), e) == found.end()) {
      found.push_back(e);
    }
    return 0;
  }

  std::vector<ColliderEntry*> found;

 private:
  const btCollisionObject& probe_;
  int layerMask_;
  Reports reports_;
};

// Keeps the most negative distance of a pair: -0.1, -0.3 and 0.02 end as -0.3. Because `depth`
// starts at 0, shapes that are apart or just touch leave it at 0, which Penetration reads as no
// overlap.
class DeepestPoint final : public btCollisionWorld::ContactResultCallback {
 public:
  explicit DeepestPoint(const btCollisionObject& a) : a_(a) {}
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    float d = cp.getDistance();
    if (d < depth) {
      depth = d;
      // The normal on B points from B towards A; flip it when Bullet swapped the two.
      normal = w0->getCollisionObject() == &a_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
    }
    return 0;
  }
  float depth = 0;
  btVector3 normal{0, 0, 0};

 private:
  const btCollisionObject& a_;
};

// `dir` must be the unit vector and `length` the clipped length that the ray was cast with. A ray
// cut to 10000 with fraction 0.002 gives a distance of 20.
RaycastHit ToHit(const RayHitRecord& r, const Vec3& origin, const Vec3& dir, float length) {
  RaycastHit hit;
  hit.distance = r.fraction * length;
  hit.point = origin + dir * hit.distance;
  hit.normal = math::Normalize(FromBt(r.normal));
  hit.collider = r.entry->collider;
  return hit;
}

}  // namespace

bool Simulation::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
  EnsureSynced();
  Vec3 dir = math::Normalize(direction);
  float length = std::min(maxDistance, kLongestRay);
  // An infinite maxDistance has become 10000 by now, while NaN survives std::min and fails `length
  // > 0`. One sum covers the three coordinates, since an infinity or NaN in one of them makes it
  // non-finite.
  if (dir == Vec3(0) || !(length > 0) || !std::isfinite(origin.x + origin.y + origin.z)) return false;
  RayCollector cb(layerMask, ReportsOf(*this, triggers), true);
  dynamics_->rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
  if (cb.hits.empty()) return false;
  auto best =
      std::min_element(cb.hits.begin(), cb.hits.end(), [](const RayHitRecord& x, const RayHitRecord& y) {
        // Equal fractions are settled by `seq`, so the collider tracked first wins whatever order
        // Bullet reported them in.
        return x.fraction != y.fraction ? x.fraction < y.fraction : x.entry->seq < y.entry->seq;
      });
  if (hit) *hit = ToHit(*best, origin, dir, length);
  return true;
}

std::vector<RaycastHit> Simulation::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction triggers) {
  EnsureSynced();
  std::vector<RaycastHit> out;
  Vec3 dir = math::Normalize(direction);
  float length = std::min(maxDistance, kLongestRay);
  if (dir == Vec3(0) || !(length > 0) || !std::isfinite(origin.x + origin.y + origin.z)) return out;
  RayCollector cb(layerMask, ReportsOf(*this, triggers), false);
  dynamics_->rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
  std::sort(cb.hits.begin(), cb.hits.end(), [](const RayHitRecord& x, const RayHitRecord& y) {
    return x.fraction != y.fraction ? x.fraction < y.fraction : x.entry->seq < y.entry->seq;
  });
  for (const auto& r : cb.hits) out.push_back(ToHit(r, origin, dir, length));
  return out;
}

std::vector<Collider*> Simulation::Overlap(btCollisionShape& shape, const btTransform& pose, int layerMask,
                                           QueryTriggerInteraction triggers) {
  EnsureSynced();
  // The probe is never added to the world, and it borrows the caller's shape, which must outlive
  // this call.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  OverlapCollector cb(probe, layerMask, ReportsOf(*this, triggers));
  dynamics_->contactTest(&probe, cb);
  // Contact order depends on Bullet's internals; sorting by `seq` gives callers tracking order
  // instead.
  std::sort(cb.found.begin(), cb.found.end(),
            [](ColliderEntry* x, ColliderEntry* y) { return x->seq < y->seq; });
  std::vector<Collider*> out;
  for (ColliderEntry* e : cb.found) out.push_back(e->collider);
  return out;
}

bool Simulation::Penetration(const Collider& a, const Vec3& posA, const Quat& rotA, const Collider& b,
                             const Vec3& posB, const Quat& rotB, Vec3* direction, float* distance) {
  // Clearing the outputs first means that each `return false` below leaves zeros in them. Either
  // pointer may be null.
  if (direction) *direction = Vec3(0);
  if (distance) *distance = 0;
  ColliderShape da = a.shape(), db = b.shape();
  std::string error, warning;
  // Shapes are built afresh for this call, so neither collider needs to be tracked or synced.
  // Position and rotation come from the arguments, but scale still comes from the transforms.
  auto sa = BuildShape(da, a.transform().lossyScale(), &error, &warning);
  auto sb = BuildShape(db, b.transform().lossyScale(), &error, &warning);
  if (!sa || !sb) return false;
  btCollisionObject oa, ob;
  oa.setCollisionShape(sa.get());
  ob.setCollisionShape(sb.get());
  oa.setWorldTransform(ColliderFrameAt(a, da, posA, math::Normalize(rotA)));
  ob.setWorldTransform(ColliderFrameAt(b, db, posB, math::Normalize(rotB)));
  DeepestPoint cb(oa);
  dynamics_->contactPairTest(&oa, &ob, cb);
  if (!(cb.depth < 0)) return false;
  // The normal points from B towards A, so moving A by `distance` along `direction` undoes the
  // deepest overlap. A depth of -0.3 is returned as 0.3.
  if (direction) *direction = math::Normalize(FromBt(cb.normal));
  if (distance) *distance = -cb.depth;
  return true;
}

}  // namespace engine::physics_detail
