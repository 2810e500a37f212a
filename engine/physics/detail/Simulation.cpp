// Keeping the Bullet world in step with the scene, and stepping it.
#include "engine/physics/detail/Simulation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine::physics_detail {
namespace {

// Mirrors scene colliders and rigid bodies into a Bullet world, steps it, writes the resulting
// poses back and turns changes in touching pairs into exit, enter and stay events. Tracking or a
// settings change raises structureDirty_; Sync then creates or destroys bodies, rebuilds colliders
// that changed, renews compounds and pushes poses in, in that order, because colliders look up
// live bodies and compounds need finished children. Step runs Sync, the Bullet step, the pose
// write-back and the comparison of contacts_ with the new pairs. Bullet objects lead back to their
// entries through user pointers, which the filters and contact callbacks rely on.
constexpr float kPoseTolerance = 1e-5f;
constexpr int kBulkStatics = 32;

// Solid pairs worth simulating: no triggers (their overlaps are tested after the step), at least one
// dynamic body, and layers that collide.
class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const Simulation& sim) : sim_(sim) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* t0 = static_cast<ObjectTag*>(o0->getUserPointer());
    auto* t1 = static_cast<ObjectTag*>(o1->getUserPointer());
    if (!t0 || !t1) return false;
    if (t0->kind == ObjectKind::Trigger || t1->kind == ObjectKind::Trigger) return false;
    // A kinematic body counts as not dynamic, so kinematic against static and kinematic against
    // kinematic are both rejected below.
    bool dyn0 = t0->kind == ObjectKind::Body && !t0->body->kinematic;
    bool dyn1 = t1->kind == ObjectKind::Body && !t1->body->kinematic;
    if (!dyn0 && !dyn1) return false;
    // A body is a single broadphase object however many solids it has, so it is tested with the
    // union of their layers. A pair let through here can still have single children refused later
    // by ChildPairAllowed.
    auto bits = [](const ObjectTag* t) {
      return t->kind == ObjectKind::Body ? t->body->layerBits : 1u << (t->collider->layer & 31);
    };
    return sim_.AnyLayersCollide(bits(t0), bits(t1));
  }

 private:
  const Simulation& sim_;
};

float CombineFriction(const MaterialValues& a, const MaterialValues& b) {
  return PhysicMaterial::Combine(a.friction, a.frictionCombine, b.friction, b.frictionCombine);
}
float CombineBounce(const MaterialValues& a, const MaterialValues& b) {
  return PhysicMaterial::Combine(a.bounce, a.bounceCombine, b.bounce, b.bounceCombine);
}

// Per-collider materials, also for the children of a body's compound.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1) {
  // The index picks the child when the object is a body's compound and is ignored for a static
  // collider. A side without an entry falls back to the default MaterialValues.
  ColliderEntry* a = Simulation::EntryOf(w0->getCollisionObject(), index0);
  ColliderEntry* b = Simulation::EntryOf(w1->getCollisionObject(), index1);
  MaterialValues none;
  const MaterialValues& ma = a ? a->material : none;
  const MaterialValues& mb = b ? b->material : none;
  cp.m_combinedFriction = CombineFriction(ma, mb);
  cp.m_combinedRestitution = CombineBounce(ma, mb);
  return false;
}

// Inside a body's compound, each child collides as its own layer (shapes carry their collider).
bool ChildPairAllowed(const btCollisionShape* a, const btCollisionShape* b) {
  auto* ea = static_cast<const ColliderEntry*>(a->getUserPointer());
  auto* eb = static_cast<const ColliderEntry*>(b->getUserPointer());
  // A shape loses its user pointer in Unbuild but may stay in a compound until the next rebuild.
  // Such a pair is allowed here rather than looked up through an entry that may be gone.
  if (!ea || !eb || !ea->sim) return true;
  return ea->sim->LayersCollide(ea->layer, eb->layer);
}

bool Near(const btTransform& a, const btTransform& b) {
  btVector3 d = a.getOrigin() - b.getOrigin();
  if (std::fabs(d.x()) > kPoseTolerance || std::fabs(d.y()) > kPoseTolerance ||
      std::fabs(d.z()) > kPoseTolerance) {
    return false;
  }
  btQuaternion qa = a.getRotation(), qb = b.getRotation();
  // q and -q are the same rotation, so the sign of the dot product is dropped: equal rotations
  // give 1 or -1, and both pass.
  return std::fabs(std::fabs(qa.dot(qb)) - 1) < kPoseTolerance;
}

// Bitwise, so that NaNs compare equal and a bad value is not rebuilt (and reported) every step.
bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }
bool SamePoints(const std::vector<Vec3>& a, const std::vector<Vec3>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vec3)) == 0);
}

// Scale is left out because a Bullet transform holds only rotation and position; scale goes into
// the shape itself through BuildShape.
btTransform BodyFrame(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

MaterialValues ReadMaterial(const Collider& c) {
  MaterialValues m;
  if (const PhysicMaterial* pm = c.material.get()) {
    // Values are brought into range on reading, so the combine functions get finite numbers:
    // friction -0.5 becomes 0, bounciness 1.5 becomes 1, and a NaN friction becomes the default
    // 0.6.
    m.friction = std::isfinite(pm->dynamicFriction) ? std::max(0.0f, pm->dynamicFriction) : 0.6f;
    m.bounce = std::isfinite(pm->bounciness) ? std::clamp(pm->bounciness, 0.0f, 1.0f) : 0.0f;
    m.frictionCombine = pm->frictionCombine;
    m.bounceCombine = pm->bounceCombine;
  }
  return m;
}

}  // namespace

Simulation::Simulation(World& world) : world_(world) {
  collides_.fill(0xFFFFFFFFu);
  // Bullet fills its contact pools up front (4,096 each, over 4 MB resident); a level touches a few
  // dozen pairs at once, and past the pool Bullet allocates each one as it comes.
  btDefaultCollisionConstructionInfo pools;
  pools.m_defaultMaxPersistentManifoldPoolSize = 256;
  pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
  dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                        config_.get());
  filter_ = std::make_unique<PairFilter>(*this);
  // With this callback set, Bullet's pair cache asks it instead of comparing the group and mask
  // passed when an object is added, so those two do not decide which pairs are simulated.
  dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
  dynamics_->setGravity(ToBt(gravity_));
  // Static objects are moved by hand; only bodies need their boxes refreshed every step.
  dynamics_->setForceUpdateAllAabbs(false);
  // These three hooks are global to the process. The functions behind them therefore keep no state
  // and find their simulation or materials through the user pointers of the objects and shapes
  // they are given.
  gContactAddedCallback = &ContactAdded;
  gCompoundChildShapePairCallback = &ChildPairAllowed;
  gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
}

Simulation::~Simulation() {
  for (auto& e : colliders_) {
    if (Collider* c = e->ref.get()) c->entry_ = nullptr;
    // colliders_ and bodies_ are declared after dynamics_, so their entries are freed before it.
    // Objects must leave the world here, or it would be left holding pointers to freed ones.
    if (e->object) dynamics_->removeCollisionObject(e->object.get());
  }
  for (auto& b : bodies_) {
    if (Rigidbody* rb = b->ref.get()) rb->entry_ = nullptr;
    if (b->body && b->inWorld) dynamics_->removeRigidBody(b->body.get());
  }
}

// For a body, solids has the same order as the compound's children, so a child index is also an
// index into it. An index out of range, such as -1, yields the first remaining solid; an index
// whose slot was emptied yields null.
ColliderEntry* Simulation::EntryOf(const btCollisionObject* object, int index) {
  auto* tag = static_cast<ObjectTag*>(object->getUserPointer());
  if (!tag) return nullptr;
  if (tag->kind != ObjectKind::Body) return tag->collider;
  const auto& solids = tag->body->solids;
  if (index >= 0 && index < static_cast<int>(solids.size())) return solids[index];
  for (ColliderEntry* e : solids) {
    if (e) return e;
  }
  return nullptr;
}

// ---------------------------------------------------------------- tracking

void Simulation::Track(Collider& c) {
  structureDirty_ = true;
  // A collider that is already tracked keeps its entry and its seq, so enabling it again does not
  // change its place in the contact order; the raised flag alone gets it built at the next sync.
  if (c.entry_) return;
  auto e = std::make_unique<ColliderEntry>();
  e->ref = &c;
  e->collider = &c;
  e->sim = this;
  e->seq = nextSeq_++;
  e->tag.kind = ObjectKind::Static;
  e->tag.collider = e.get();
  c.entry_ = e.get();
  colliders_.push_back(std::move(e));
}

void Simulation::Track(Rigidbody& b) {
  structureDirty_ = true;
  if (b.entry_) return;
  auto e = std::make_unique<BodyEntry>();
  e->ref = &b;
  e->rb = &b;
  e->seq = nextSeq_++;
  e->tag.kind = ObjectKind::Body;
  e->tag.body = e.get();
  b.entry_ = e.get();
  bodies_.push_back(std::move(e));
}

void Simulation::Untrack(Collider& c) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  c.entry_ = nullptr;
  structureDirty_ = true;
  // Its contacts end now, while the collider can still be named.
  std::vector<ContactEvent> exits;
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    if (it->first.a == e->seq || it->first.b == e->seq) {
      // The pair's state is moved into the event before the map node is erased, so the exit still
      // carries the colliders and contact points.
      exits.push_back({Phase::Exit, it->first, std::move(it->second)});
      it = contacts_.erase(it);
    } else {
      ++it;
    }
  }
  Unbuild(*e);
  auto it = std::find_if(colliders_.begin(), colliders_.end(), [e](auto& p) { return p.get() == e; });
  // Holding the entry in a local keeps it alive until Dispatch has returned, though it is already
  // out of colliders_ and its pairs are out of contacts_.
  std::unique_ptr<ColliderEntry> owned = std::move(*it);
  colliders_.erase(it);
  if (!world_.isTearingDown()) Dispatch(exits);
}

void Simulation::Untrack(Rigidbody& b) {
  BodyEntry* e = b.entry_;
  if (!e) return;
  b.entry_ = nullptr;
  structureDirty_ = true;
  // Colliders that rode on this body keep their own entries. They are only unbuilt here, and the
  // next sync builds them again under another owner or as statics.
  DestroyBody(*e);
  auto it = std::find_if(bodies_.begin(), bodies_.end(), [e](auto& p) { return p.get() == e; });
  bodies_.erase(it);
}

// ---------------------------------------------------------------- building

BodyEntry* Simulation::FindOwner(const Collider& c) const {
  // The walk starts at the collider's own object and goes up, so the nearest live body wins: with
  // bodies on both the parent and the grandparent, the parent's is returned. bodyObjects_ must be
  // sorted and current, which Sync sees to before it syncs colliders.
  for (const Transform* t = &c.transform(); t; t = t->parent()) {
    if (!std::binary_search(bodyObjects_.begin(), bodyObjects_.end(), &t->gameObject(), std::less<>()))
      continue;
    for (const auto& comp : t->gameObject().components()) {
      // Rigidbody is final, so comparing type identities is exact (and much cheaper than a cast).
      if (&comp->GetTypeInfo() != &TypeOf<Rigidbody>()) continue;
      auto* rb = static_cast<Rigidbody*>(comp.get());
      if (rb->entry_ && rb->entry_->body && !rb->isDestroying()) return rb->entry_;
    }
  }
  return nullptr;
}

int Simulation::MaskOf(int layer) const { return static_cast<int>(collides_[layer & 31]); }

void Simulation::Build(ColliderEntry& e, BodyEntry* owner, const ColliderShape& desc, const Vec3& scale) {
  Collider& c = *e.collider;
  // Set even if the shape fails below, where valid stays false. SyncCollider then finds unchanged
  // values and returns, so a bad collider is reported once and not at each sync.
  e.built = true;
  e.owner = owner;
  e.trigger = c.isTrigger;
  e.character = dynamic_cast<CharacterController*>(&c) != nullptr;
  e.layer = c.gameObject().layer();
  e.desc = desc;
  // desc only points at the mesh points, so their contents are copied. SyncCollider compares
  // against this copy and so notices points that were edited in place.
  e.points = desc.points ? *desc.points : std::vector<Vec3>{};
  e.scale = scale;
  std::string error, warning;
  e.shape = BuildShape(desc, scale, &error, &warning);
  std::string where = std::string(c.GetTypeInfo().name) + " on '" + ObjectPath(c.gameObject()) + "': ";
  if (!warning.empty()) Log::Error(where + warning);
  if (auto* mesh = dynamic_cast<MeshCollider*>(&c); mesh && !mesh->convex) {
    Log::Error(where + "concave meshes are not simulated; using the convex hull of its points");
  }
  if (e.shape && !InsideWorld(*e.shape, ColliderFrame(c, desc))) {
    error = "lies outside the world (beyond " + std::to_string(static_cast<int>(kWorldExtent)) +
            " units from the origin, or not finite)";
    e.shape.reset();
  }
  e.valid = e.shape != nullptr;
  if (!e.valid) {
    // An empty error means a scale of zero, which gives no shape by design and is skipped without
    // a message.
    if (!error.empty()) Log::Error(where + error + "; the collider is ignored");
    return;
  }
  // ChildPairAllowed reads this pointer to learn the layer of a compound child, or of a lone
  // collider that meets one.
  e.shape->setUserPointer(&e);
  e.material = ReadMaterial(c);
  // A solid on a body gets no collision object of its own. It waits in solids until Sync reaches
  // RebuildCompound, which places it and gives it a childIndex.
  if (owner && !e.trigger) {
    owner->solids.push_back(&e);
    owner->compoundDirty = true;
    return;
  }
  e.tag.kind = e.trigger ? ObjectKind::Trigger : ObjectKind::Static;
  e.tag.body = owner;
  e.object = std::make_unique<btCollisionObject>();
  e.object->setCollisionShape(e.shape.get());
  e.object->setUserPointer(&e.tag);
  int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  e.object->setCollisionFlags(flags);
  // Sleeping objects are passed over by updateAabbs, so whoever moves this one must also call
  // updateSingleAabb, as UpdateStaticPose and FollowBody do.
  e.object->setActivationState(ISLAND_SLEEPING);
  if (owner) {
    owner->triggers.push_back(&e);
    // The offset from the body is kept, so FollowBody can place the trigger from the body's pose
    // alone.
    e.local = BodyFrame(owner->rb->transform()).inverse() * ColliderFrame(c, desc);
    e.object->setWorldTransform(owner->body->getWorldTransform() * e.local);
  } else {
    e.object->setWorldTransform(ColliderFrame(c, desc));
    e.lastMatrix = c.transform().localToWorldMatrix();
  }
  dynamics_->addCollisionObject(e.object.get(), 1 << e.layer, MaskOf(e.layer));
  if (!owner) ++staticsBuilt_;
}

void Simulation::Unbuild(ColliderEntry& e) {
  if (!e.built) return;
  e.built = false;
  if (e.object) {
    dynamics_->removeCollisionObject(e.object.get());
    e.object.reset();
  }
  if (BodyEntry* owner = e.owner) {
    for (auto& s : owner->solids) {
      if (s == &e) {
        // The slot is emptied, not erased, because the current compound still has this child and
        // the indices of the later ones must keep matching. RebuildCompound closes the gaps.
        s = nullptr;
        owner->compoundDirty = true;
      }
    }
    // Triggers are not part of the compound, so their order carries no meaning and the entry can
    // be erased at once.
    std::erase(owner->triggers, &e);
  }
  e.owner = nullptr;
  e.childIndex = -1;
  // A compound may still point at the shape until it is rebuilt; the entry may go sooner.
  if (e.shape) {
    e.shape->setUserPointer(nullptr);
    retired_.push_back(std::move(e.shape));
  }
}

void Simulation::CreateBody(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  b.compound = std::make_unique<btCompoundShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.compound.get());
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b.tag);
  // Without this flag Bullet would overwrite the body's gravity with the world's when it is added,
  // undoing what ApplyBodySettings chose from useGravity.
  b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  b.body->setActivationState(DISABLE_DEACTIVATION);
  b.body->setWorldTransform(BodyFrame(rb.transform()));
  // Bullet works out a kinematic body's velocity from the difference between this pose and the
  // current one. Making them equal starts the body at rest instead of with a jump from the origin.
  b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
  b.writtenPosition = rb.transform().position();
  b.writtenRotation = rb.transform().rotation();
  // Copied before ApplyBodySettings runs, so that it sees no switch of kinematic state; a switch
  // would zero the velocity that is about to be restored from the Rigidbody.
  b.kinematic = rb.isKinematic;
  b.layer = rb.gameObject().layer();
  b.layerBits = 1u << (b.layer & 31);
  // No accepted mass equals -1 (a kinematic body counts as 0), so the next ApplyBodySettings is
  // sure to set mass and inertia.
  b.appliedMass = -1;
  b.compoundDirty = true;
  ApplyBodySettings(b);
  if (!b.kinematic) {
    // velocity_ was saved by DestroyBody if the body lived before, so disabling and enabling it
    // again keeps its motion. Forces gathered while there was no Bullet body are applied now, or
    // dropped if it is kinematic.
    b.body->setLinearVelocity(ToBt(rb.velocity_));
    b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
    b.body->applyCentralForce(ToBt(rb.pendingForce_));
    b.body->applyTorque(ToBt(rb.pendingTorque_));
  }
  rb.pendingForce_ = Vec3(0);
  rb.pendingTorque_ = Vec3(0);
  AddBodyToWorld(b);
}

void Simulation::DestroyBody(BodyEntry& b) {
  if (!b.body) return;
  // Its colliders become static or join another body at the next sync.
  for (ColliderEntry* e : std::vector<ColliderEntry*>(b.solids)) {
    if (e) Unbuild(*e);
  }
  for (ColliderEntry* e : std::vector<ColliderEntry*>(b.triggers)) Unbuild(*e);
  if (Rigidbody* rb = b.ref.get()) {
    rb->velocity_ = FromBt(b.body->getLinearVelocity());
    rb->angularVelocity_ = FromBt(b.body->getAngularVelocity());
  }
  RemoveBodyFromWorld(b);
  b.body.reset();
  retired_.push_back(std::move(b.compound));
  b.solids.clear();
  b.triggers.clear();
}

void Simulation::AddBodyToWorld(BodyEntry& b) {
  if (b.inWorld) return;
  dynamics_->addRigidBody(b.body.get(), 1 << b.layer, MaskOf(b.layer));
  b.inWorld = true;
}

void Simulation::RemoveBodyFromWorld(BodyEntry& b) {
  if (!b.inWorld) return;
  dynamics_->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void Simulation::RebuildCompound(BodyEntry& b) {
  b.compoundDirty = false;
  // Gaps are closed before children are added, so that position i in solids, childIndex and the
  // child's index in the new compound all agree. EntryOf depends on that.
  std::erase(b.solids, nullptr);
  auto compound = std::make_unique<btCompoundShape>();
  // The body's own layer counts only while it has no solids. With solids on layers 0 and 3 the
  // result is binary 1001, whatever layer the body's object is on.
  b.layerBits = b.solids.empty() ? 1u << (b.layer & 31) : 0u;
  for (std::size_t i = 0; i < b.solids.size(); ++i) {
    ColliderEntry& e = *b.solids[i];
    b.layerBits |= 1u << (e.layer & 31);
    e.local = BodyFrame(b.rb->transform()).inverse() * ColliderFrame(*e.collider, e.desc);
    e.childIndex = static_cast<int>(i);
    compound->addChildShape(e.local, e.shape.get());
  }
  bool wasIn = b.inWorld;
  // Taking the body out drops its cached pairs and contact points, which refer to children of the
  // old compound by index.
  RemoveBodyFromWorld(b);
  b.body->setCollisionShape(compound.get());
  retired_.push_back(std::move(b.compound));
  b.compound = std::move(compound);
  b.appliedMass = -1;  // inertia follows the new shape
  ApplyBodySettings(b);
  // ApplyBodySettings may already have put the body back because its layer or kinematic state
  // changed; AddBodyToWorld then sees inWorld and does nothing.
  if (wasIn) AddBodyToWorld(b);
}

void Simulation::ApplyBodySettings(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  btRigidBody& body = *b.body;
  float mass = rb.mass;
  if (!std::isfinite(mass) || mass <= 0) {
    // Each bad value is reported when it first appears, not at each sync. NaN differs from itself,
    // so the second test is needed to recognise a repeated one.
    if (b.warnedMass != mass && !(std::isnan(mass) && std::isnan(b.warnedMass))) {
      Log::Error("Rigidbody on '" + ObjectPath(rb.gameObject()) + "': mass " + std::to_string(mass) +
                 " must be a number above zero; using 1");
      b.warnedMass = mass;
    }
    mass = 1;
  }
  bool kinematic = rb.isKinematic;
  int layer = rb.gameObject().layer();
  // Bullet takes the layer, and whether a body is static, at the moment of insertion, so changing
  // either means removing the body and adding it again. A layer of -1 left by SetLayersCollide
  // also lands here.
  bool reinsert = kinematic != b.kinematic || layer != b.layer;
  if (reinsert && b.inWorld) RemoveBodyFromWorld(b);
  if (kinematic != b.kinematic || b.appliedMass != (kinematic ? 0.0f : mass)) {
    if (kinematic) {
      body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(0, btVector3(0, 0, 0));
      b.appliedMass = 0;
    } else {
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      btVector3 inertia(0, 0, 0);
      if (b.compound && b.compound->getNumChildShapes() > 0) {
        b.compound->calculateLocalInertia(mass, inertia);
      } else {
        // With no solids there is no shape to take inertia from. Two fifths of mass times radius
        // squared gives 0.2 on each axis for a mass of 2, so the body can still turn.
        inertia = btVector3(mass, mass, mass) * 0.4f * 0.25f;  // a sphere of radius 0.5
      }
      body.setMassProps(mass, inertia);
      b.appliedMass = mass;
    }
    body.updateInertiaTensor();
    if (kinematic != b.kinematic) {
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      rb.velocity_ = Vec3(0);
      rb.angularVelocity_ = Vec3(0);
    }
  }
  b.kinematic = kinematic;
  b.layer = layer;
  body.setGravity(rb.useGravity && !kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
  // Drag as a per-second damping, kept below 1 so huge values stop the body without flipping it.
  auto damping = [](float drag) {
    if (!std::isfinite(drag) || drag <= 0) return 0.0f;
    // Drag 1 gives 0.5, so half the speed is left after a second; drag 3 gives 0.75. A drag of
    // 5000 would give about 0.9998 and is held at 0.999.
    return std::min(0.999f, drag / (1 + drag));
  };
  body.setDamping(damping(rb.drag), damping(rb.angularDrag));
  // Bullet multiplies velocity changes by these factors, so 0 locks an axis and 1 leaves it free.
  auto freeze = [&](RigidbodyConstraints f) { return HasConstraint(rb.constraints, f) ? 0.0f : 1.0f; };
  body.setLinearFactor(btVector3(freeze(RigidbodyConstraints::FreezePositionX),
                                 freeze(RigidbodyConstraints::FreezePositionY),
                                 freeze(RigidbodyConstraints::FreezePositionZ)));
  body.setAngularFactor(btVector3(freeze(RigidbodyConstraints::FreezeRotationX),
                                  freeze(RigidbodyConstraints::FreezeRotationY),
                                  freeze(RigidbodyConstraints::FreezeRotationZ)));
  // Frozen axes hold whatever velocity was set on them.
  body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
  body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
  if (reinsert && b.body) AddBodyToWorld(b);
}

// ---------------------------------------------------------------- syncing

void Simulation::EnsureSynced() {
  if (structureDirty_) Sync();
}

void Simulation::Sync() {
  // Cleared first, so a change that marks the structure dirty while this runs is kept for the next
  // sync.
  structureDirty_ = false;
  // Bodies first, so colliders find their owners.
  for (std::size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i]);
  // A collider's owner is looked for only on these objects: most colliders have no body above them.
  bodyObjects_.clear();
  for (auto& b : bodies_) {
    Rigidbody* rb = b->ref.get();
    if (rb && b->body && !rb->isDestroying()) bodyObjects_.push_back(&rb->gameObject());
  }
  std::sort(bodyObjects_.begin(), bodyObjects_.end(), std::less<>());
  for (std::size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
  for (auto& b : bodies_) {
    if (!b->body) continue;
    // The compound comes before the settings and the pose, as it may replace the body's shape and
    // reset its mass. By now the colliders are synced, so solids holds its final set.
    if (b->compoundDirty) RebuildCompound(*b);
    ApplyBodySettings(*b);
    PoseIn(*b);
  }
  // Only now has each live body let go of its old compound, so the retired shapes and compounds
  // are no longer in use and can be freed.
  retired_.clear();
  if (materialsChanged_) RecombineContacts();
  // Objects added one by one make a poor tree; after a level is built, rebuild it now for queries and
  // again once the broadphase has moved the new objects into its static set (after two steps).
  if (staticsBuilt_ >= kBulkStatics) {
    staticsBuilt_ = 0;
    static_cast<btDbvtBroadphase*>(broadphase_.get())->optimize();
    // Step counts this down after each Bullet step. When it is set by the Sync inside Step, that
    // same step takes it to 2, and the second rebuild happens two steps later.
    optimizeCountdown_ = 3;
  }
  if (!everSynced_) {
    everSynced_ = true;
    dynamics_->updateAabbs();
  }
}

void Simulation::RecombineContacts() {
  // Contact points keep the friction and bounce of the moment they appeared; refresh them.
  materialsChanged_ = false;
  for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      btManifoldPoint& cp = m->getContactPoint(j);
      // The stored child index still matches solids, because RebuildCompound takes the body out of
      // the world and so discards contacts made with an older compound.
      ColliderEntry* a = EntryOf(m->getBody0(), cp.m_index0);
      ColliderEntry* b = EntryOf(m->getBody1(), cp.m_index1);
      MaterialValues none;
      cp.m_combinedFriction = CombineFriction(a ? a->material : none, b ? b->material : none);
      cp.m_combinedRestitution = CombineBounce(a ? a->material : none, b ? b->material : none);
    }
  }
}

void Simulation::SyncBody(BodyEntry& b) {
  Rigidbody* rb = b.ref.get();
  bool want = rb && rb->isActiveAndEnabled();
  if (!want && b.body) DestroyBody(b);
  if (want && !b.body) CreateBody(b);
}

void Simulation::SyncCollider(ColliderEntry& e) {
  Collider* c = e.ref.get();
  if (!c || !c->isActiveAndEnabled()) {
    Unbuild(e);
    return;
  }
  BodyEntry* owner = FindOwner(*c);
  ColliderShape desc = c->shape();
  Vec3 scale = c->transform().lossyScale();
  // A change in one of these means a new shape, object or compound child, so the collider is built
  // afresh. Material and pose changes are handled further down without a rebuild. A layer of -1
  // from SetLayersCollide equals no real layer and so forces one.
  bool same = e.built && owner == e.owner && c->isTrigger == e.trigger &&
              c->gameObject().layer() == e.layer && desc == e.desc && SameBits(scale, e.scale) &&
              (desc.kind != ColliderShape::Kind::ConvexMesh || SamePoints(*desc.points, e.points));
  if (!same) {
    Unbuild(e);
    Build(e, owner, desc, scale);
    return;
  }
  if (!e.valid) return;
  MaterialValues m = ReadMaterial(*c);
  if (m.friction != e.material.friction || m.bounce != e.material.bounce ||
      m.frictionCombine != e.material.frictionCombine || m.bounceCombine != e.material.bounceCombine) {
    e.material = m;
    materialsChanged_ = true;
  }
  if (!owner) {
    UpdateStaticPose(e);
  } else {
    btTransform local = BodyFrame(owner->rb->transform()).inverse() * ColliderFrame(*c, desc);
    // The offset is computed again from world poses and picks up rounding noise as the body moves.
    // The tolerance keeps that noise from updating the child at each sync.
    if (!Near(local, e.local)) {
      e.local = local;
      if (!e.trigger && e.childIndex >= 0 && owner->compound)
        owner->compound->updateChildTransform(e.childIndex, local);
    }
  }
}

void Simulation::UpdateStaticPose(ColliderEntry& e) {
  const Mat4& m = e.collider->transform().localToWorldMatrix();
  if (m == e.lastMatrix) return;
  // Stored before the bounds test, so a collider resting outside the world is not tested again
  // until its matrix changes.
  e.lastMatrix = m;
  // Moved out of the world (a runaway tween): it stays where it last was.
  if (!InsideWorld(*e.shape, ColliderFrame(*e.collider, e.desc))) return;
  e.object->setWorldTransform(ColliderFrame(*e.collider, e.desc));
  dynamics_->updateSingleAabb(e.object.get());
}

void Simulation::PoseIn(BodyEntry& b) {
  Transform& t = b.rb->transform();
  if (b.kinematic) {
    // Bullet derives the kinematic velocity from the previous pose, so only the current one is set.
    b.body->setWorldTransform(BodyFrame(t));
    return;
  }
  Vec3 p = t.position();
  Quat q = t.rotation();
  // Equality with the pose last written means nothing but the simulation moved the body. Skipping
  // it keeps Bullet's own pose, which has not been through the Transform's rounding.
  if (p == b.writtenPosition && q == b.writtenRotation) return;
  if (!InsideWorld(p)) return;  // a pose Bullet cannot hold: the body stays where it was
  // Moved by hand: teleport, keeping the velocity.
  btTransform frame(ToBt(q), ToBt(p));
  b.body->setWorldTransform(frame);
  // Both poses are set, so the teleport leaves no gap between them that could be taken for motion.
  b.body->setInterpolationWorldTransform(frame);
  b.writtenPosition = p;
  b.writtenRotation = q;
  if (b.inWorld) dynamics_->updateSingleAabb(b.body.get());
}

void Simulation::WriteBack(BodyEntry& b) {
  if (b.kinematic) return;
  const btTransform& frame = b.body->getWorldTransform();
  Transform& t = b.rb->transform();
  t.SetPositionAndRotation(FromBt(frame.getOrigin()), math::Normalize(FromBt(frame.getRotation())));
  // Read back from the Transform instead of copied from Bullet, because passing through a parent
  // can round the values. PoseIn compares exactly, and a difference would look like a move by
  // hand.
  b.writtenPosition = t.position();
  b.writtenRotation = t.rotation();
}

void Simulation::FollowBody(BodyEntry& b) {
  for (ColliderEntry* e : b.triggers) {
    e->object->setWorldTransform(b.body->getWorldTransform() * e->local);
    dynamics_->updateSingleAabb(e->object.get());
  }
}

// ---------------------------------------------------------------- stepping

void Simulation::Step(float dt) {
  dt_ = dt;
  Sync();
  for (auto& b : bodies_) {
    if (!b->body) continue;
    FollowBody(*b);
    // Taken before Bullet resolves collisions, which change the velocity; this is the speed at
    // which the bodies meet.
    b->velocityBefore = FromBt(b->body->getLinearVelocity());
  }
  // Zero substeps makes Bullet advance once by exactly dt, without splitting it or carrying time
  // over to the next call.
  dynamics_->stepSimulation(dt, 0);
  if (optimizeCountdown_ > 0 && --optimizeCountdown_ == 0) {
    static_cast<btDbvtBroadphase*>(broadphase_.get())->optimize();
  }
  for (auto& b : bodies_) {
    if (!b->body) continue;
    WriteBack(*b);
    // The triggers were placed before the step and must be moved again, since CollectContacts runs
    // on the poses after it.
    FollowBody(*b);
  }
  dynamics_->updateAabbs();

  std::map<PairKey, PairState> now;
  CollectContacts(now);
  std::vector<ContactEvent> events;
  auto add = [&](Phase phase, bool trigger, const std::map<PairKey, PairState>& from,
                 const std::map<PairKey, PairState>& other, bool wantIn) {
    for (const auto& [key, pair] : from) {
      if (pair.trigger != trigger) continue;
      if ((other.count(key) != 0) == wantIn) events.push_back({phase, key, pair});
    }
  };
  // If the last step had pairs 1-2 and 1-3 and this one has 1-3 and 2-4, the events are exit 1-2,
  // enter 2-4 and stay 1-3. Exits come from contacts_, so they carry the old state. Within each
  // phase triggers precede collisions, and pairs follow PairKey order.
  add(Phase::Exit, true, contacts_, now, false);
  add(Phase::Exit, false, contacts_, now, false);
  add(Phase::Enter, true, now, contacts_, false);
  add(Phase::Enter, false, now, contacts_, false);
  add(Phase::Stay, true, now, contacts_, true);
  add(Phase::Stay, false, now, contacts_, true);
  // Replaced before Dispatch, so a collider untracked while events are being handled gets its
  // exits from the new set of pairs.
  contacts_ = std::move(now);
  Dispatch(events);
}

void Simulation::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  auto set = [&](int x, int y) {
    if (collide) {
      // Both directions are written to keep the table symmetric: separating layers 2 and 5 clears
      // bit 5 of collides_[2] and bit 2 of collides_[5]. LayersCollide can then be asked in either
      // order.
      collides_[x] |= 1u << y;
    } else {
      collides_[x] &= ~(1u << y);
    }
  };
  set(a, b);
  set(b, a);
  // Pairs already found stay cached: re-add everything on those layers so the change holds next step.
  for (auto& e : colliders_) {
    // No object has layer -1, so the next sync sees a difference and rebuilds the collider. Bodies
    // marked below are removed and added again by ApplyBodySettings.
    if (e->built && (e->layer == a || e->layer == b)) e->layer = -1;
  }
  for (auto& b2 : bodies_) {
    if (b2->body && (b2->layer == a || b2->layer == b)) b2->layer = -1;
  }
  structureDirty_ = true;
}

void Simulation::SetGravity(const Vec3& g) {
  gravity_ = g;
  dynamics_->setGravity(ToBt(g));
  // Bodies ignore the world's gravity because of the flag set in CreateBody, so they take the new
  // value only when the next sync runs ApplyBodySettings.
  structureDirty_ = true;
}

}  // namespace engine::physics_detail
