#pragma once
#include <any>
#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;
class World;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

/// `c` as a T, or null. A final type that declares its own identity is matched by that identity:
/// a dynamic_cast across shared libraries compares type names, and layout and physics ask for
/// components many times a frame.
template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_final_v<T> &&
                std::is_same_v<decltype(&T::GetTypeInfo), const TypeInfo& (T::*)() const>) {
    return c && &c->GetTypeInfo() == &T::StaticTypeInfo() ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}

/// A scene object: name, tag, layer, active flag, a transform and components.
class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  /// Layer index 0..31.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every parent active, in a live scene.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }
  World& world() const { return *world_; }

  /// Adds a component of type T (lifecycle calls follow at once when the object is active).
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
  }
  /// Adds a component of type T and runs `init` on it before its Awake and OnEnable, so fields set
  /// there are in place when it wakes:  go->AddComponent<Spin>([](Spin& s) { s.speed = 90; });
  /// Returns null if `init` destroyed it.
  template <class T, std::invocable<T&> Init>
  T* AddComponent(Init&& init) {
    return static_cast<T*>(
        AddComponent(std::make_unique<T>(), [&init](Component& c) { init(static_cast<T&>(c)); }));
  }
  /// Adds a component created by its registered type name; null if the name is unknown.
  Component* AddComponent(const std::string& typeName);
  /// Takes `component` over; `init` (if any) runs on it attached but before its Awake and OnEnable.
  Component* AddComponent(std::unique_ptr<Component> component,
                          const std::function<void(Component&)>& init = nullptr);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_) {
      if (auto* t = ComponentCast<T>(c.get()); t && !c->isDestroying()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
      if (auto* t = ComponentCast<T>(c.get()); t && !c->isDestroying()) out.push_back(t);
    }
    return out;
  }
  /// First T on this object or below it, depth first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// First T on this object or its parents.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* GetComponentByTypeName(const std::string& typeName) const;

  /// Calls the handler `method` on every component of this object that has one.
  void SendMessage(const std::string& method, const std::any* arg = nullptr,
                   SendMessageOptions options = SendMessageOptions::RequireReceiver);
  /// SendMessage to this object and every active object below it.
  void BroadcastMessage(const std::string& method, const std::any* arg = nullptr,
                        SendMessageOptions options = SendMessageOptions::RequireReceiver);
  /// SendMessage to this object and each of its parents in turn.
  void SendMessageUpwards(const std::string& method, const std::any* arg = nullptr,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  GameObject(World& world, std::string name);
  int DeliverMessage(const std::string& method, const std::any* arg);
  void CollectInChildren(const std::function<void(GameObject&)>& visit, bool includeInactive) const;

  World* world_;
  std::size_t slot_ = 0;  // index in the world's object list
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  Transform* transform_ = nullptr;  // also components_[0]
  std::vector<std::unique_ptr<Component>> components_;
};

/// The object's names from its root down, joined by '/': where it sits, for error lines.
std::string ObjectPath(const GameObject& object);

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace engine

#include "engine/core/Transform.h"
