/*
 * Forwards scene queries and physics settings to the Simulation of the current world's
 * PhysicsSystem. Functions that need the simulation fetch it through Current() at each call, so a
 * change of current world takes effect at once. With no world or no system, queries return false
 * or an empty list, setters do nothing and getters return fixed defaults.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/detail/Simulation.h"

namespace engine {
namespace {

physics_detail::Simulation* Current() {
  World* world = World::Current();
  PhysicsSystem* system = world ? PhysicsSystem::Of(*world) : nullptr;
  if (!system) {
    // One flag serves queries and settings alike and lasts for the whole run, so calls made every
    // frame don't flood the log.
    static bool told = false;
    if (!told) Log::Error("physics query with no physics system in the current world; it finds nothing");
    told = true;
    return nullptr;
  }
  return &system->simulation();
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

// The body comes first because a collider on a child object moves with the body above it. A hit
// with no collider gives null.
Transform* RaycastHit::transform() const {
  if (Rigidbody* rb = rigidbody()) return &rb->transform();
  return collider ? &collider->transform() : nullptr;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
  auto* sim = Current();
  return sim && sim->Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
  auto* sim = Current();
  return sim ? sim->RaycastAll(origin, direction, maxDistance, layerMask, triggers)
             : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  auto* sim = Current();
  // Written as a negation so that NaN is refused along with negative radii; 0 is let through.
  if (!sim || !(radius >= 0)) return {};
  btSphereShape shape(radius);
  return sim->Overlap(shape, btTransform(btQuaternion::getIdentity(), physics_detail::ToBt(center)),
                      layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                           const Quat& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
  auto* sim = Current();
  // Sizes count by magnitude: -2 gives the same box as 2.
  Vec3 half = glm::abs(halfExtents);
  if (!sim) return {};
  btBoxShape shape(physics_detail::ToBt(half));
  // Bullet's box holds its margin inside its extents, so the margin must stay below the thinnest
  // half extent. Halves of 1 give 0.04; a thinnest half of 0.02 gives 0.01.
  shape.setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
  return sim->Overlap(
      shape, btTransform(physics_detail::ToBt(math::Normalize(orientation)), physics_detail::ToBt(center)),
      layerMask, triggers);
}

bool Physics::ComputePenetration(const Collider& a, const Vec3& posA, const Quat& rotA, const Collider& b,
                                 const Vec3& posB, const Quat& rotB, Vec3* direction, float* distance) {
  auto* sim = Current();
  return sim && sim->Penetration(a, posA, rotA, b, posB, rotB, direction, distance);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // Tested before the lookup, so a bad layer is logged even when there is no physics system.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Log::Error("IgnoreLayerCollision: layers " + std::to_string(layer1) + " and " + std::to_string(layer2) +
               " must both be 0..31");
    return;
  }
  if (auto* sim = Current()) sim->SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  auto* sim = Current();
  if (!sim || layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  // The simulation keeps the opposite sense, which pairs do collide, hence the negation here and
  // in IgnoreLayerCollision.
  return !sim->LayersCollide(layer1, layer2);
}

Vec3 Physics::gravity() {
  auto* sim = Current();
  return sim ? sim->gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
  if (auto* sim = Current()) sim->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
  auto* sim = Current();
  return sim ? sim->queriesHitTriggers() : true;
}

void Physics::SetQueriesHitTriggers(bool hit) {
  if (auto* sim = Current()) sim->SetQueriesHitTriggers(hit);
}

}  // namespace engine
