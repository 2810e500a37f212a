// Creating, copying, finding and destroying objects.
#include <algorithm>
#include <cassert>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {
namespace {
// Objects of a scene being built or of the template store never run lifecycle calls.
bool SceneLive(const Scene* scene) { return scene && scene->isLoaded(); }
}  // namespace

// CreateGameObject puts a parentless object in activeScene_, so the target scene stands in as
// active for that one call. The new object has only its transform and no lifecycle call runs, so
// nothing else sees the swap.
GameObject* World::CreateGameObjectIn(Scene& scene, const std::string& name) {
  Scene* active = activeScene_;
  activeScene_ = &scene;
  GameObject* go = CreateGameObject(name);
  activeScene_ = active;
  return go;
}

void World::MoveGameObjectToScene(GameObject* object, Scene& scene) {
  // Only roots move: a child's scene must match its parent's, so a parented object is left where
  // it is.
  if (!object || object->transform_->parent_ || object->scene_ == &scene) return;
  RemoveRoot(*object);
  AddRoot(scene, *object);
  // AddRoot sets the scene of the root alone; this carries it down the subtree. RefreshActive
  // comes last because it reads the new scene's loaded and template state.
  MoveToScene(*object, scene);
  RefreshActive(*object);
}

GameObject* World::CreateGameObject(const std::string& name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, name));
  GameObject* go = owned.get();
  // An object knows its own index in objects_, which lets ReleaseObject remove it without a
  // search.
  go->slot_ = objects_.size();
  objects_.push_back(std::move(owned));
  auto transform = std::make_unique<Transform>();
  go->transform_ = transform.get();
  transform->gameObject_ = go;
  // The transform is always components_[0]. Loops that start at index 1 or at begin() + 1 rely on
  // this to skip it.
  go->components_.push_back(std::move(transform));
  go->transform_->awoken_ = true;
  Scene& scene = parent ? *parent->gameObject().scene() : *activeScene_;
  go->scene_ = &scene;
  if (parent) {
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
  } else {
    AddRoot(scene, *go);
  }
  // The flag is set directly instead of through Activate, since a new object has no components or
  // children to wake yet.
  go->activeInHierarchy_ = go->activeSelf_ && SceneLive(&scene) && !scene.templates_ &&
                           (!parent || parent->gameObject().activeInHierarchy_);
  return go;
}

// Registers the component, lets `init` fill it in, then sends Awake and OnEnable. On an inactive
// object it stops after `init`, and Activate sends the calls later.
void World::AttachComponent(GameObject& go, Component& c, const std::function<void(Component&)>& init) {
  Scope current(*this);
  if (c.GetTypeInfo().callbacks) {
    c.behaviourIndex_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(&c);
  }
  // Both `init` and Awake may destroy the component or deactivate its object, so the handle is
  // taken first and checked after each.
  Ref<Component> ref(&c);
  if (init) init(c);
  if (!ref.alive() || !go.activeInHierarchy_) return;
  c.awoken_ = true;
  c.Awake();
  if (ref && c.enabled_ && go.activeInHierarchy_) EnableComponent(c);
}

void World::EnableComponent(Component& c) {
  // enabledCalled_ pairs the callbacks: OnEnable is not repeated until DisableComponent has
  // cleared the flag, and OnDisable runs only after an OnEnable.
  if (!c.gameObject_->activeInHierarchy_ || c.enabledCalled_ || !c.awoken_ || c.isDestroying()) return;
  Scope current(*this);
  // Set before the callback, so enabling again from inside OnEnable does nothing.
  c.enabledCalled_ = true;
  c.OnEnable();
  // Enabling, disabling and enabling again before the next start point queues the component twice.
  // RunStarts then skips the second entry because started_ is already true.
  if (!c.started_) QueueStart(c);
}

void World::DisableComponent(Component& c) {
  if (!c.enabledCalled_) return;
  Scope current(*this);
  c.enabledCalled_ = false;
  c.OnDisable();
}

void World::QueueStart(Component& c) { pendingStart_.emplace_back(&c); }

void World::RefreshActive(GameObject& go) {
  bool parentActive = !go.transform_->parent_ || go.transform_->parent_->gameObject().activeInHierarchy_;
  // An object in a scene that is not loaded yet, or in the template scene, stays asleep whatever
  // its own flag says.
  bool should = go.activeSelf_ && parentActive && SceneLive(go.scene_) && !go.scene_->templates_;
  if (should == go.activeInHierarchy_) return;
  Scope current(*this);
  if (should) {
    Activate(go);
  } else {
    Deactivate(go);
  }
}

// Wakes parents before children, and finishes Awake and OnEnable of one component before the next
// one's Awake. It walks a snapshot because callbacks may add or remove components.
void World::Activate(GameObject& go) {
  go.activeInHierarchy_ = true;
  Ref<GameObject> self(&go);
  std::vector<Ref<Component>> comps(go.components_.begin() + 1, go.components_.end());
  for (auto& ref : comps) {
    if (!self || !go.activeInHierarchy_) return;  // a callback deactivated or destroyed it
    Component* c = ref.get();
    if (!c || c->isDestroying()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
      // If only this component died, the others still get their turn; if the object went inactive,
      // the check at the top of the loop ends the walk.
      if (!ref || !go.activeInHierarchy_) continue;
    }
    // A disabled component still gets Awake; only OnEnable and the queued Start wait until it is
    // enabled.
    if (c->enabled_) EnableComponent(*c);
  }
  std::vector<Transform*> children = go.transform_->children_;
  for (Transform* child : children) {
    if (!self || !go.activeInHierarchy_) return;
    GameObject& cg = child->gameObject();
    // A child that a callback has already activated is skipped, as is one switched off by its own
    // flag.
    if (cg.activeSelf_ && !cg.activeInHierarchy_) Activate(cg);
  }
}

void World::Deactivate(GameObject& go) {
  // Cleared before any callback, so EnableComponent refuses to enable anything on this object
  // while OnDisable calls run.
  go.activeInHierarchy_ = false;
  // OnDisable may add or destroy components and children: walk snapshots, as Activate does. What is
  // added now joins an inactive object and stays asleep.
  Ref<GameObject> self(&go);
  std::vector<Ref<Component>> comps(go.components_.begin(), go.components_.end());
  for (auto& ref : comps) {
    if (!self || go.activeInHierarchy_) return;  // a callback destroyed or reactivated it
    Component* c = ref.get();
    if (!c) continue;
    DisableComponent(*c);
    // Runs after OnDisable and also for components that were never enabled. CancelOwned is left to
    // the destruction paths.
    scheduler_.StopOwned(c);
  }
  std::vector<Ref<Transform>> children(go.transform_->children_.begin(), go.transform_->children_.end());
  for (auto& child : children) {
    if (!self || go.activeInHierarchy_) return;
    if (child && child->gameObject().activeInHierarchy_) Deactivate(child->gameObject());
  }
}

void World::AddRoot(Scene& scene, GameObject& go, int index) {
  go.scene_ = &scene;
  auto& roots = scene.roots_;
  // With three roots, index 1 inserts before the second, while -1 or 3 appends.
  if (index < 0 || index >= static_cast<int>(roots.size())) {
    roots.push_back(&go);
  } else {
    roots.insert(roots.begin() + index, &go);
  }
}

void World::RemoveRoot(GameObject& go) {
  if (!go.scene_) return;
  auto& roots = go.scene_->roots_;
  auto it = std::find(roots.begin(), roots.end(), &go);
  if (it != roots.end()) roots.erase(it);
}

// Changes only the scene pointers; root lists and active state are up to the caller.
void World::MoveToScene(GameObject& go, Scene& scene) {
  go.scene_ = &scene;
  for (Transform* c : go.transform_->children_) MoveToScene(c->gameObject(), scene);
}

void World::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // Only a root can change scenes, so asking for a child keeps its whole tree.
  GameObject& root = object->transform().root().gameObject();
  if (root.scene_->templates_) return;
  MoveGameObjectToScene(&root, *persistentScene_);
}

template <class T>
void World::DestroyLater(T* target, float delay) {
  // The handle makes the delayed call do nothing if the target has died meanwhile. Otherwise
  // Destroy runs without a delay, and the target goes with the next flush.
  Ref<T> ref(target);
  scheduler_.Schedule(
      nullptr,
      [this, ref] {
        if (ref) Destroy(ref.get());
      },
      delay);
}

void World::Destroy(GameObject* object, float delay) {
  if (!object || object->isDestroying()) return;
  // Until the delay has passed the object is not marked, so it keeps updating and can still be
  // found.
  if (delay > 0) {
    DestroyLater(object, delay);
    return;
  }
  // Marking hides the subtree from updates and searches at once, while OnDisable and OnDestroy
  // wait for FlushDestroyed. It also makes a second Destroy return early.
  MarkDestroyed(*object);
  pendingDestroyObjects_.emplace_back(object);
}

void World::Destroy(Component* component, float delay) {
  if (!component || component->isDestroying()) return;
  // Every object needs its transform as components_[0] for as long as it lives.
  if (dynamic_cast<Transform*>(component)) {
    Log::Error("a transform cannot be destroyed on its own; destroy its object '" + component->name() + "'");
    return;
  }
  if (delay > 0) {
    DestroyLater(component, delay);
    return;
  }
  component->destroying_ = true;
  pendingDestroyComponents_.emplace_back(component);
}

void World::MarkDestroyed(GameObject& go) {
  go.destroying_ = true;
  for (auto& c : go.components_) c->destroying_ = true;
  for (Transform* child : go.transform_->children_) MarkDestroyed(child->gameObject());
}

void World::DestroyImmediate(GameObject* object) {
  if (!object) return;
  Scope current(*this);
  // Callbacks during the teardown then see the subtree as destroying, so a Destroy on any part of
  // it is ignored.
  MarkDestroyed(*object);
  FreeObject(object);
  CompactBehaviours();
}

void World::FlushDestroyed() {
  // OnDestroy may destroy more; keep going until nothing is pending.
  while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
    // Taking the list out lets callbacks queue more destruction without growing the vector being
    // walked; the outer loop picks up those requests.
    auto comps = std::move(pendingDestroyComponents_);
    pendingDestroyComponents_.clear();
    for (auto& ref : comps) {
      Component* c = ref.get();
      if (!c) continue;
      GameObject& go = c->gameObject();
      DisableComponent(*c);
      scheduler_.StopOwned(c);
      scheduler_.CancelOwned(c);
      // A component that never woke gets no OnDestroy.
      if (c->awoken_) c->OnDestroy();
      // OnDestroy may itself have freed the component, so the handle is checked before `c` is
      // touched again.
      if (!ref) continue;
      if (c->behaviourIndex_ >= 0) {
        // The slot is emptied, not erased, so the behaviourIndex_ of the other components stays
        // valid until CompactBehaviours.
        behaviours_[c->behaviourIndex_] = nullptr;
        behavioursDirty_ = true;
      }
      auto it =
          std::find_if(go.components_.begin(), go.components_.end(), [c](auto& p) { return p.get() == c; });
      if (it != go.components_.end()) go.components_.erase(it);
    }
    auto objs = std::move(pendingDestroyObjects_);
    pendingDestroyObjects_.clear();
    for (auto& ref : objs) {
      if (GameObject* go = ref.get()) FreeObject(go);
    }
  }
  if (behavioursDirty_) CompactBehaviours();
}

void World::FreeObject(GameObject* go) {
  // Disable the whole subtree, then OnDestroy parent first, then free children first.
  if (go->activeInHierarchy_) Deactivate(*go);
  CallDestroy(*go);
  ReleaseObject(go);
}

// Only sends the calls and frees nothing, so each OnDestroy in the subtree can still reach its
// object, parent and children.
void World::CallDestroy(GameObject& go) {
  for (auto& c : go.components_) {
    scheduler_.StopOwned(c.get());
    scheduler_.CancelOwned(c.get());
  }
  std::vector<Ref<Component>> comps(go.components_.begin() + 1, go.components_.end());
  for (auto& ref : comps) {
    Component* c = ref.get();
    if (c && c->awoken_) {
      // Cleared first, so a nested teardown cannot send OnDestroy twice.
      c->awoken_ = false;
      c->OnDestroy();
    }
  }
  std::vector<Ref<Transform>> children(go.transform_->children_.begin(), go.transform_->children_.end());
  for (auto& child : children) {
    if (child) CallDestroy(child->gameObject());
  }
}

void World::ReleaseObject(GameObject* go) {
  while (!go->transform_->children_.empty()) ReleaseObject(&go->transform_->children_.back()->gameObject());
  // Unlinking from the parent is also what ends the caller's loop over children_ when this runs
  // recursively.
  if (go->transform_->parent_) {
    auto& sib = go->transform_->parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), go->transform_));
  } else {
    RemoveRoot(*go);
  }
  for (auto& c : go->components_) {
    if (c->behaviourIndex_ >= 0) {
      behaviours_[c->behaviourIndex_] = nullptr;
      behavioursDirty_ = true;
    }
  }
  // Components go before their object so their handles die first; the transform goes last.
  while (go->components_.size() > 1) go->components_.pop_back();
  go->components_.clear();
  std::size_t slot = go->slot_;
  // The last object fills the gap: with five objects, freeing slot 1 moves the one in slot 4 there
  // and updates its slot_. The order of objects_ therefore means nothing.
  if (slot != objects_.size() - 1) {
    std::swap(objects_[slot], objects_.back());
    objects_[slot]->slot_ = slot;
  }
  objects_.pop_back();
}

// Closes the gaps in place and keeps the update order: [A, null, C] becomes [A, C], and C's index
// goes from 2 to 1.
void World::CompactBehaviours() {
  std::size_t out = 0;
  for (std::size_t i = 0; i < behaviours_.size(); ++i) {
    if (Component* c = behaviours_[i]) {
      c->behaviourIndex_ = static_cast<int>(out);
      behaviours_[out++] = c;
    }
  }
  behaviours_.resize(out);
  behavioursDirty_ = false;
}

// Builds a sleeping copy, parent before children. No callback runs and no component joins
// behaviours_ here; InstantiateAt does both once the tree is complete.
GameObject* World::CloneTree(const GameObject& original, Transform* parent, RefRemap& remap,
                             std::vector<GameObject*>& created) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, original.name_));
  GameObject* go = owned.get();
  go->slot_ = objects_.size();
  objects_.push_back(std::move(owned));
  go->tag_ = original.tag_;
  go->layer_ = original.layer_;
  go->activeSelf_ = original.activeSelf_;
  go->activeInHierarchy_ = false;  // activated as a whole once the copy is complete

  auto transform = std::make_unique<Transform>();
  go->transform_ = transform.get();
  transform->gameObject_ = go;
  transform->awoken_ = true;
  const Transform& src = *original.transform_;
  // Writing the fields directly is enough, since a new transform starts with its cached world
  // values marked stale.
  transform->localPosition_ = src.localPosition_;
  transform->localRotation_ = src.localRotation_;
  transform->localScale_ = src.localScale_;
  go->components_.push_back(std::move(transform));
  // Maps each original's id to its copy, so references within the subtree can be redirected
  // afterwards.
  remap[RemapKey(original.id())] = go;
  remap[RemapKey(src.id())] = go->transform_;

  if (parent) {
    go->scene_ = parent->gameObject().scene_;
    go->transform_->parent_ = parent;
    parent->children_.push_back(go->transform_);
  }
  created.push_back(go);

  for (std::size_t i = 1; i < original.components_.size(); ++i) {
    const Component& sc = *original.components_[i];
    if (sc.isDestroying()) continue;
    const TypeInfo& info = sc.GetTypeInfo();
    assert(info.create && "component type cannot be created by name");
    std::unique_ptr<Component> copy = info.create();
    // Only fields listed in the type's table are copied; other state keeps what create() gave it.
    for (const auto& f : info.table.fields)
      f.copy(info.self(copy.get()), info.self(const_cast<Component*>(&sc)));
    // awoken_ and started_ are not carried over here, so the copy gets its own Awake and Start.
    copy->enabled_ = sc.enabled_;
    copy->gameObject_ = go;
    remap[RemapKey(sc.id())] = copy.get();
    go->components_.push_back(std::move(copy));
  }
  for (Transform* child : src.children_) CloneTree(child->gameObject(), go->transform_, remap, created);
  return go;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
  return InstantiateAt(original, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent,
                               const std::function<void(GameObject&)>& init) {
  // An empty function is passed as null, because calling it would throw.
  return InstantiateAt(original, parent, nullptr, nullptr, init ? &init : nullptr);
}

GameObject* World::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
  return InstantiateAt(original, parent, &position, &rotation);
}

GameObject* World::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent, const std::function<void(GameObject&)>& init) {
  return InstantiateAt(original, parent, &position, &rotation, init ? &init : nullptr);
}

GameObject* World::InstantiateIn(const GameObject& original, Scene& scene) {
  Scene* active = activeScene_;
  // The scene stays active while the copy wakes, so root objects created by its callbacks land
  // there too.
  activeScene_ = &scene;
  GameObject* go = InstantiateAt(original, nullptr, nullptr, nullptr);
  activeScene_ = active;
  return go;
}

GameObject* World::InstantiateAt(const GameObject& original, Transform* parent, const Vec3* position,
                                 const Quat* rotation, const std::function<void(GameObject&)>* init) {
  RefRemap remap;
  std::vector<GameObject*> created;
  // Cloned without a parent first: if `parent` lies inside `original`, linking early would add the
  // copy to a child list that is still being walked.
  GameObject* root = CloneTree(original, nullptr, remap, created);
  // Only the root is renamed, so paths below it still match the original's.
  root->name_ += "(Clone)";
  Scene& scene = parent ? *parent->gameObject().scene_ : *activeScene_;
  if (parent) {
    root->transform_->parent_ = parent;
    parent->children_.push_back(root->transform_);
  } else {
    AddRoot(scene, *root);
  }
  MoveToScene(*root, scene);
  // Placed before activation so Awake sees the final pose.
  if (position) root->transform_->SetPositionAndRotation(*position, *rotation);
  // A second pass is needed because a field in the first object may refer to a component in the
  // last one, which must exist before it can be remapped.
  for (GameObject* go : created) {
    for (std::size_t i = 1; i < go->components_.size(); ++i) {
      Component* c = go->components_[i].get();
      const TypeInfo& info = c->GetTypeInfo();
      for (const auto& f : info.table.fields) {
        if (f.remap) f.remap(info.self(c), remap);
      }
      if (info.callbacks) {
        c->behaviourIndex_ = static_cast<int>(behaviours_.size());
        behaviours_.push_back(c);
      }
    }
  }
  Ref<GameObject> self(root);
  if (init) (*init)(*root);
  if (!self.alive()) return nullptr;
  // One call on the root wakes the whole copy, or leaves it asleep if its parent or scene is not
  // active.
  RefreshActive(*root);
  return root;
}

GameObject* World::Find(const std::string& nameOrPath) const {
  if (nameOrPath.find('/') != std::string::npos) {
    // The leading slash is optional. "/Canvas/Panel/Title" gives the root name "Canvas" and passes
    // "Panel/Title" to Transform::Find; "/Canvas" names the root itself.
    std::string path = nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
    auto slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (Scene* s : loadedScenes()) {
      for (GameObject* r : s->roots_) {
        if (r->name_ != rootName) continue;
        Transform* t =
            slash == std::string::npos ? r->transform_ : r->transform_->Find(path.substr(slash + 1));
        // Several roots may share a name, so an inactive or missing match moves the search on to
        // the next root.
        if (t && t->gameObject().activeInHierarchy_) return &t->gameObject();
      }
    }
    return nullptr;
  }
  GameObject* found = nullptr;
  VisitObjects([&](GameObject& go) {
    // The visit cannot stop early, so the test on `found` keeps the first match in hierarchy
    // order.
    if (!found && go.activeInHierarchy_ && go.name_ == nameOrPath) found = &go;
  });
  return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  VisitObjects([&](GameObject& go) {
    if (go.activeInHierarchy_ && go.tag_ == tag) out.push_back(&go);
  });
  return out;
}

void World::VisitObjects(const std::function<void(GameObject&)>& visit) const {
  std::function<void(GameObject&)> walk = [&](GameObject& go) {
    // Skipping an object being destroyed skips its whole subtree.
    if (go.isDestroying()) return;
    visit(go);
    // Walks the live child list, so `visit` must not change a list that is being walked. Quit and
    // SetPaused collect handles first and call back afterwards for this reason.
    for (Transform* c : go.transform_->children_) walk(c->gameObject());
  };
  for (Scene* s : loadedScenes()) {
    for (GameObject* r : s->roots_) walk(*r);
  }
}

}  // namespace engine
