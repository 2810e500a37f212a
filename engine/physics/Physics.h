#pragma once
// Scene queries and global physics settings of the current world (World::Current()). Queries see the
// colliders as of the last physics step, plus any collider enabled or disabled since then.
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;

/// Whether a query reports trigger colliders: as the global setting says, never, as well as solid
/// ones, or only triggers (solid colliders are then not even tested, which makes a look for
/// pickups cheap).
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide, Only };

class Physics {
 public:
  static constexpr int kAllLayers = -1;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  /// The closest collider on a layer in `layerMask` that the ray from `origin` along `direction` meets
  /// within `maxDistance`. A ray that starts inside a collider does not report that collider.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit = nullptr,
                      float maxDistance = kInfinity, int layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                      int layerMask = kAllLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal) {
    return Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
  }
  /// Every collider the ray meets (one hit each), nearest first.
  static std::vector<RaycastHit> RaycastAll(
      const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity, int layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// Colliders (enabled, on a layer in `layerMask`) overlapping a sphere or an oriented box.
  static std::vector<Collider*> OverlapSphere(
      const Vec3& center, float radius, int layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<Collider*> OverlapBox(
      const Vec3& center, const Vec3& halfExtents, const Quat& orientation, int layerMask = kAllLayers,
      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// The smallest move of collider A (placed at posA/rotA) that separates it from collider B (at
  /// posB/rotB): true when they overlap, with `direction` (unit, world) and `distance` (> 0) filled in.
  /// The colliders' own scale and centre apply; their current transforms, layers and enabled flags do not.
  static bool ComputePenetration(const Collider& a, const Vec3& posA, const Quat& rotA, const Collider& b,
                                 const Vec3& posB, const Quat& rotB, Vec3* direction, float* distance);

  /// Whether objects on the two layers collide and touch (triggers too). All pairs do by default.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
  /// The default for QueryTriggerInteraction::UseGlobal (true: queries report triggers).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);
};

}  // namespace engine
