#pragma once
// Private to engine/physics: the Bullet world behind PhysicsSystem and its bookkeeping.
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
class World;
namespace physics_detail {

struct BodyEntry;
struct ColliderEntry;

enum class ObjectKind { Static, Trigger, Body };

/// User pointer of every Bullet object we own.
struct ObjectTag {
  ObjectKind kind = ObjectKind::Static;
  ColliderEntry* collider = nullptr;  // Static and Trigger: their collider
  BodyEntry* body = nullptr;          // Body: itself; Trigger: the body it rides on (or null)
};

struct MaterialValues {
  float friction = 0.6f;
  float bounce = 0;
  PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
  PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};

struct ColliderEntry {
  Ref<Collider> ref;
  Collider* collider = nullptr;
  const Simulation* sim = nullptr;
  std::uint64_t seq = 0;  // order of first enable: the contact order

  // What is built in the simulation (valid while `built`).
  bool built = false;
  bool valid = false;  // the shape could be built
  BodyEntry* owner = nullptr;
  bool trigger = false;
  bool character = false;  // a CharacterController: static, but meets triggers like a body
  int layer = 0;
  ColliderShape desc;
  std::vector<Vec3> points;
  Vec3 scale{1, 1, 1};
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
  ObjectTag tag;
  int childIndex = -1;    // solid child of its owner's compound
  btTransform local;      // pose relative to the owner's body
  Mat4 lastMatrix{0.0f};  // world matrix at the last pose update (static objects)
  MaterialValues material;
};

struct BodyEntry {
  Ref<Rigidbody> ref;
  Rigidbody* rb = nullptr;
  std::uint64_t seq = 0;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  ObjectTag tag;
  std::vector<ColliderEntry*> solids;  // compound children by index (null = removed)
  std::vector<ColliderEntry*> triggers;
  bool compoundDirty = true;
  bool inWorld = false;
  bool kinematic = false;
  int layer = 0;                // of the body's object
  std::uint32_t layerBits = 1;  // layers of its solid colliders (each collides as its own layer)
  float appliedMass = -1;
  float warnedMass = 1;
  Vec3 velocityBefore{0, 0, 0};   // linear velocity at the start of the last step
  Vec3 writtenPosition{0, 0, 0};  // the transform pose as of our last write (or read)
  Quat writtenRotation{1, 0, 0, 0};
};

/// Collider pair in contact order: `a` was enabled first.
struct PairKey {
  std::uint64_t a = 0, b = 0;
  auto operator<=>(const PairKey&) const = default;
};

struct PairState {
  bool trigger = false;
  Ref<Collider> a, b;
  Ref<Rigidbody> bodyA, bodyB;
  Vec3 relativeVelocity{0, 0, 0};      // of a relative to b, as they met (before the step)
  std::vector<ContactPoint> contacts;  // seen from a (normals point towards a)
};

enum class Phase { Exit, Enter, Stay };

struct ContactEvent {
  Phase phase = Phase::Stay;
  PairKey key;
  PairState pair;
};

class Simulation {
 public:
  explicit Simulation(World& world);
  ~Simulation();

  void Step(float dt);
  /// Brings the simulation up to date if colliders or bodies were enabled or disabled.
  void EnsureSynced();
  void MarkDirty() { structureDirty_ = true; }

  void Track(Collider& c);
  /// Forgets a collider being destroyed; its remaining contacts end at once.
  void Untrack(Collider& c);
  void Track(Rigidbody& b);
  void Untrack(Rigidbody& b);
  /// Applies a body's settings now (a kinematic switch must hold before a velocity set after it).
  void Refresh(BodyEntry& b) {
    if (b.body) ApplyBodySettings(b);
  }

  // Queries.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit* hit, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers);
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     int layerMask, QueryTriggerInteraction triggers);
  std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, int layerMask,
                                 QueryTriggerInteraction triggers);
  /// How far a character capsule can move along `motion`, sliding along what it meets.
  Vec3 Sweep(const CharacterController& cc, const Vec3& motion, CollisionFlags* flags);
  bool Penetration(const Collider& a, const Vec3& posA, const Quat& rotA, const Collider& b, const Vec3& posB,
                   const Quat& rotB, Vec3* direction, float* distance);

  // Settings.
  bool LayersCollide(int a, int b) const { return (collides_[a & 31] >> (b & 31)) & 1u; }
  /// Whether any layer of set `a` collides with any of set `b`.
  bool AnyLayersCollide(std::uint32_t a, std::uint32_t b) const {
    for (int i = 0; i < 32; ++i) {
      if (((a >> i) & 1u) && (collides_[i] & b)) return true;
    }
    return false;
  }
  void SetLayersCollide(int a, int b, bool collide);
  Vec3 gravity() const { return gravity_; }
  void SetGravity(const Vec3& g);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
  /// The collider behind a Bullet object (child `index` of a body's compound).
  static ColliderEntry* EntryOf(const btCollisionObject* object, int index);

 private:
  void Sync();
  void SyncBody(BodyEntry& b);
  void SyncCollider(ColliderEntry& e);
  void Build(ColliderEntry& e, BodyEntry* owner, const ColliderShape& desc, const Vec3& scale);
  void Unbuild(ColliderEntry& e);
  void CreateBody(BodyEntry& b);
  void DestroyBody(BodyEntry& b);
  void RebuildCompound(BodyEntry& b);
  void ApplyBodySettings(BodyEntry& b);
  void AddBodyToWorld(BodyEntry& b);
  void RemoveBodyFromWorld(BodyEntry& b);
  void PoseIn(BodyEntry& b);
  void WriteBack(BodyEntry& b);
  void FollowBody(BodyEntry& b);
  void UpdateStaticPose(ColliderEntry& e);
  void RecombineContacts();
  BodyEntry* FindOwner(const Collider& c) const;
  int MaskOf(int layer) const;

  void CollectContacts(std::map<PairKey, PairState>& out);
  void CollectTriggers(BodyEntry& b, std::map<PairKey, PairState>& out);
  void Probe(const btCollisionObject& source, std::map<PairKey, PairState>& out);
  void CollectCollisions(std::map<PairKey, PairState>& out);
  void Dispatch(std::vector<ContactEvent>& events);
  void Deliver(const ContactEvent& e);

  World& world_;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

  std::vector<std::unique_ptr<ColliderEntry>> colliders_;  // in order of first enable
  std::vector<std::unique_ptr<BodyEntry>> bodies_;
  std::vector<std::unique_ptr<btCollisionShape>> retired_;  // freed once compounds are rebuilt
  std::map<PairKey, PairState> contacts_;                   // pairs touching after the last step
  std::vector<const GameObject*> bodyObjects_;              // objects with a live body (sorted, in Sync)
  std::uint64_t nextSeq_ = 1;
  bool structureDirty_ = true;
  bool materialsChanged_ = false;
  int staticsBuilt_ = 0;       // static objects added since the last broadphase rebuild
  int optimizeCountdown_ = 0;  // steps until the broadphase tree is rebuilt
  bool everSynced_ = false;
  float dt_ = 0.02f;

  std::array<std::uint32_t, 32> collides_;
  Vec3 gravity_{0, -9.81f, 0};
  bool queriesHitTriggers_ = true;
};

// Shapes (ShapeBuilder.cpp).
/// The Bullet shape of `desc` at `scale`, or null: with `error` set when the values cannot make one, or
/// with no error when the scale is zero (a collider shrunk to nothing touches nothing).
/// `warning` reports values that were corrected.
std::unique_ptr<btCollisionShape> BuildShape(const ColliderShape& desc, const Vec3& scale, std::string* error,
                                             std::string* warning);
/// The collider's frame in world space: its transform's pose moved to its scaled centre.
btTransform ColliderFrame(const Collider& c, const ColliderShape& desc);
/// How far from the origin anything may be simulated. Far past any level, and well inside what
/// Bullet's broadphase can hold: absurd authored numbers stop here instead of corrupting it.
constexpr float kWorldExtent = 100000;
/// Whether a point, or a shape at a frame (its whole box), lies finite and within the world extent.
bool InsideWorld(const Vec3& p);
bool InsideWorld(const btCollisionShape& shape, const btTransform& frame);
/// Same at a given pose instead of the transform's.
btTransform ColliderFrameAt(const Collider& c, const ColliderShape& desc, const Vec3& position,
                            const Quat& rotation);

inline btVector3 ToBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

}  // namespace physics_detail
}  // namespace engine
