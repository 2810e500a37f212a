// Which collider pairs touch after a step, and delivering their enter, stay and exit calls.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/detail/Simulation.h"

namespace engine::physics_detail {
namespace {

Vec3 VelocityOf(const ColliderEntry& e) {
  if (e.owner && e.owner->body) return e.owner->velocityBefore;
  return Vec3(0);
}

// Overlaps of one body-side object (a body's solid compound or a trigger riding on a body) with
// anything, where at least one of the two is a trigger. Only overlaps (negative distance) count.
class TriggerProbe final : public btCollisionWorld::ContactResultCallback {
 public:
  TriggerProbe(const Simulation& sim, const btCollisionObject& source, std::map<PairKey, PairState>& out)
      : sim_(sim), source_(source), out_(out) {
    sourceTag_ = static_cast<ObjectTag*>(source.getUserPointer());
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (other == &source_) return false;
    auto* tag = static_cast<ObjectTag*>(other->getUserPointer());
    if (!tag) return false;
    if (tag->body && tag->body == sourceTag_->body) return false;  // parts of one body never touch
    if (sourceTag_->kind == ObjectKind::Body && tag->kind != ObjectKind::Trigger) return false;
    // Pairs between objects riding on bodies are met from both sides; once the first side has found
    // every pair this one could add, the second narrow phase would add nothing.
    return !AllFound(*sourceTag_, *tag);
  }

  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    if (cp.getDistance() >= 0) return 0;
    bool sourceFirst = w0->getCollisionObject() == &source_;
    ColliderEntry* mine = Simulation::EntryOf(&source_, sourceFirst ? index0 : index1);
    ColliderEntry* theirs = Simulation::EntryOf(
        sourceFirst ? w1->getCollisionObject() : w0->getCollisionObject(), sourceFirst ? index1 : index0);
    if (!mine || !theirs || mine == theirs) return 0;
    if (!mine->trigger && !theirs->trigger) return 0;
    if (!sim_.LayersCollide(mine->layer, theirs->layer)) return 0;
    ColliderEntry* a = mine->seq < theirs->seq ? mine : theirs;
    ColliderEntry* b = a == mine ? theirs : mine;
    PairKey key{a->seq, b->seq};
    if (out_.count(key)) return 0;
    PairState& p = out_[key];
    p.trigger = true;
    p.a = a->collider;
    p.b = b->collider;
    p.bodyA = a->owner ? a->owner->rb : nullptr;
    p.bodyB = b->owner ? b->owner->rb : nullptr;
    return 0;
  }

 private:
  // The colliders an object's contacts name: a body's solids, or the object's own collider.
  template <class F>
  static bool EveryCollider(const ObjectTag& t, const F& f) {
    if (t.kind != ObjectKind::Body) return f(t.collider);
    for (const ColliderEntry* e : t.body->solids) {
      if (e && !f(e)) return false;
    }
    return true;
  }

  bool AllFound(const ObjectTag& a, const ObjectTag& b) const {
    if (out_.empty()) return false;
    return EveryCollider(a, [&](const ColliderEntry* x) {
      return EveryCollider(b, [&](const ColliderEntry* y) {
        return x && y && out_.count(x->seq < y->seq ? PairKey{x->seq, y->seq} : PairKey{y->seq, x->seq}) != 0;
      });
    });
  }

  const Simulation& sim_;
  const btCollisionObject& source_;
  ObjectTag* sourceTag_;
  std::map<PairKey, PairState>& out_;
};

template <class Ended>
void CallSide(const Ref<GameObject>& receiver, const std::vector<Ref<Component>>& comps,
              const ContactEvent& e, bool sideA, Collider& self, Collider& other, const Ended& ended) {
  const PairState& p = e.pair;
  Collision collision;
  if (!p.trigger) {
    collision.collider = &other;
    collision.rigidbody = (sideA ? p.bodyB : p.bodyA).get();
    collision.gameObject = &other.gameObject();
    collision.transform = collision.rigidbody ? &collision.rigidbody->transform() : &other.transform();
    collision.relativeVelocity = sideA ? p.relativeVelocity : -p.relativeVelocity;
    collision.contacts = p.contacts;
    for (auto& c : collision.contacts) {
      c.thisCollider = &self;
      c.otherCollider = &other;
      if (!sideA) c.normal = -c.normal;
    }
  }
  for (const auto& ref : comps) {
    Component* c = ref.get();
    // A handler may end the pair's colliders or the receiver; later calls are then dropped.
    // Objects destroyed during the dispatch live until the end of the frame and still hear it.
    if (!receiver || !receiver->activeInHierarchy() || ended()) return;
    if (!c) continue;
    switch (e.phase) {
      case Phase::Enter:
        if (p.trigger)
          c->OnTriggerEnter(&other);
        else
          c->OnCollisionEnter(collision);
        break;
      case Phase::Stay:
        if (p.trigger)
          c->OnTriggerStay(&other);
        else
          c->OnCollisionStay(collision);
        break;
      case Phase::Exit:
        if (p.trigger)
          c->OnTriggerExit(&other);
        else
          c->OnCollisionExit(collision);
        break;
    }
  }
}

}  // namespace

void Simulation::CollectContacts(std::map<PairKey, PairState>& out) {
  for (auto& b : bodies_) {
    if (b->body && b->inWorld) CollectTriggers(*b, out);
  }
  for (auto& e : colliders_) {
    if (e->character && e->built && e->object) Probe(*e->object, out);
  }
  CollectCollisions(out);
}

void Simulation::Probe(const btCollisionObject& source, std::map<PairKey, PairState>& out) {
  TriggerProbe probe(*this, source, out);
  dynamics_->contactTest(const_cast<btCollisionObject*>(&source), probe);
}

void Simulation::CollectTriggers(BodyEntry& b, std::map<PairKey, PairState>& out) {
  bool hasSolid =
      std::any_of(b.solids.begin(), b.solids.end(), [](ColliderEntry* e) { return e != nullptr; });
  if (hasSolid) Probe(*b.body, out);
  for (ColliderEntry* e : b.triggers) Probe(*e->object, out);
}

void Simulation::CollectCollisions(std::map<PairKey, PairState>& out) {
  int n = dispatcher_->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& cp = m->getContactPoint(j);
      ColliderEntry* e0 = EntryOf(m->getBody0(), cp.m_index0);
      ColliderEntry* e1 = EntryOf(m->getBody1(), cp.m_index1);
      if (!e0 || !e1 || e0 == e1 || e0->trigger || e1->trigger) continue;
      bool firstIs0 = e0->seq < e1->seq;
      ColliderEntry* a = firstIs0 ? e0 : e1;
      ColliderEntry* b = firstIs0 ? e1 : e0;
      PairKey key{a->seq, b->seq};
      auto [it, fresh] = out.try_emplace(key);
      PairState& p = it->second;
      if (fresh) {
        p.trigger = false;
        p.a = a->collider;
        p.b = b->collider;
        p.bodyA = a->owner ? a->owner->rb : nullptr;
        p.bodyB = b->owner ? b->owner->rb : nullptr;
        p.relativeVelocity = VelocityOf(*a) - VelocityOf(*b);
      }
      // The normal on body 1 points from body 1 towards body 0.
      ContactPoint c;
      c.point = FromBt(firstIs0 ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
      c.normal = FromBt(firstIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
      c.separation = cp.getDistance();
      p.contacts.push_back(c);
    }
  }
}

void Simulation::Dispatch(std::vector<ContactEvent>& events) {
  for (const ContactEvent& e : events) Deliver(e);
}

void Simulation::Deliver(const ContactEvent& e) {
  Collider* a = e.pair.a.get();
  Collider* b = e.pair.b.get();
  if (!a || !b) return;
  Ref<Collider> aRef(a), bRef(b);
  // A collider already destroyed (by an earlier call of this dispatch, or before it) begins and
  // continues nothing, so a pickup is never taken twice; its exits still arrive.
  auto ended = [&] {
    return !aRef || !bRef || (e.phase != Phase::Exit && (a->isDestroying() || b->isDestroying()));
  };
  // Receivers: each collider's object, and its rigid body's object when that is another one.
  auto side = [&](Collider& self, Collider& other, const Ref<Rigidbody>& body, bool sideA) {
    std::vector<Ref<GameObject>> receivers{&self.gameObject()};
    if (Rigidbody* rb = body.get(); rb && &rb->gameObject() != &self.gameObject()) {
      receivers.emplace_back(&rb->gameObject());
    }
    for (const Ref<GameObject>& go : receivers) {
      if (ended()) return;
      if (!go || !go->activeInHierarchy()) continue;
      std::vector<Ref<Component>> comps(go->components().begin() + 1, go->components().end());
      CallSide(go, comps, e, sideA, self, other, ended);
    }
  };
  if (ended()) {
    // Never begun: no exit will follow either.
    if (e.phase == Phase::Enter) contacts_.erase(e.key);
    return;
  }
  side(*a, *b, e.pair.bodyA, true);
  side(*b, *a, e.pair.bodyB, false);
}

}  // namespace engine::physics_detail
