/*
 * Holds a scene object's components and passes named messages to them. A new component is stored
 * here first and then handed to the World to attach. The message calls differ in which objects
 * they reach, but each delivers through DeliverMessage and logs an error if a required receiver
 * was not found. Handlers can destroy objects and components, so targets are kept as Ref handles
 * and tested before use.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  // An index outside 0..31 leaves the old layer in place.
  if (layer >= 0 && layer < Layers::kCount) layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Stored before the call, so RefreshActive sees the new flag.
  activeSelf_ = active;
  world_->RefreshActive(*this);
}

Component* GameObject::AddComponent(const std::string& typeName) {
  const TypeInfo* info = TypeRegistry::Find(typeName);
  if (!info || !info->create) return nullptr;
  return AddComponent(info->create());
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component,
                                    const std::function<void(Component&)>& init) {
  Component* c = component.get();
  // Taken before attaching, because init or a lifecycle call may destroy the component; c would
  // then dangle, so null is returned instead.
  Ref<Component> ref(c);
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  world_->AttachComponent(*this, *c, init);
  return ref.alive() ? c : nullptr;
}

Component* GameObject::GetComponentByTypeName(const std::string& typeName) const {
  for (auto& c : components_) {
    if (c->isDestroying()) continue;
    // Climbing the base chain lets a base type's name find a derived component.
    for (const TypeInfo* t = &c->GetTypeInfo(); t; t = t->base) {
      if (t->name == typeName) return c.get();
    }
  }
  return nullptr;
}

// Returns how many components handled the message. The transform at components_[0] is skipped, so
// the list must not be empty.
int GameObject::DeliverMessage(const std::string& method, const std::any* arg) {
  int received = 0;
  Ref<GameObject> self(this);
  // A handler may add or destroy components; walk a snapshot of handles.
  std::vector<Ref<Component>> targets(components_.begin() + 1, components_.end());
  for (auto& c : targets) {
    if (!self) break;
    if (c.alive() && c->CallMessage(method, arg)) ++received;
  }
  return received;
}

void GameObject::SendMessage(const std::string& method, const std::any* arg, SendMessageOptions options) {
  int received = DeliverMessage(method, arg);
  if (received == 0 && options == SendMessageOptions::RequireReceiver) {
    Log::Error("SendMessage " + method + " has no receiver on '" + name_ + "'");
  }
}

void GameObject::BroadcastMessage(const std::string& method, const std::any* arg,
                                  SendMessageOptions options) {
  std::vector<Ref<GameObject>> targets;
  CollectInChildren([&targets](GameObject& go) { targets.emplace_back(&go); }, false);
  int received = 0;
  for (auto& go : targets) {
    // An earlier handler may have deactivated this target since the list was gathered.
    if (go.alive() && go->activeInHierarchy()) received += go->DeliverMessage(method, arg);
  }
  if (received == 0 && options == SendMessageOptions::RequireReceiver) {
    Log::Error("BroadcastMessage " + method + " has no receiver below '" + name_ + "'");
  }
}

void GameObject::SendMessageUpwards(const std::string& method, const std::any* arg,
                                    SendMessageOptions options) {
  std::vector<Ref<GameObject>> targets;
  // Inactive parents are included, unlike inactive children in BroadcastMessage.
  for (Transform* t = transform_; t; t = t->parent()) targets.emplace_back(&t->gameObject());
  int received = 0;
  for (auto& go : targets) {
    if (go.alive()) received += go->DeliverMessage(method, arg);
  }
  if (received == 0 && options == SendMessageOptions::RequireReceiver) {
    Log::Error("SendMessageUpwards " + method + " has no receiver above '" + name_ + "'");
  }
}

void GameObject::CollectInChildren(const std::function<void(GameObject&)>& visit,
                                   bool includeInactive) const {
  // An inactive object hides its whole subtree, not just itself.
  if (!includeInactive && !activeInHierarchy_) return;
  visit(const_cast<GameObject&>(*this));
  for (Transform* child : transform_->children())
    child->gameObject().CollectInChildren(visit, includeInactive);
}

// Prepends each parent in turn: for C under B under A, "C", "B/C", "A/B/C".
std::string ObjectPath(const GameObject& object) {
  std::string path = object.name();
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

}  // namespace engine
