#pragma once
#include <any>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Routine;
struct RoutineHandle;
struct CallHandle;
class Collider;
struct Collision;

/// A behaviour attached to a game object. Lifecycle (see World for the frame order):
/// Awake when its object first becomes active in the hierarchy; OnEnable/OnDisable whenever it becomes
/// (in)active and enabled; Start once, at the next start point before its first update of any kind;
/// FixedUpdate/Update/LateUpdate while active and enabled; OnDestroy when freed (only if it woke).
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  /// Runtime type of this component.
  virtual const TypeInfo& GetTypeInfo() const = 0;

  // Lifecycle calls.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Contacts, delivered after each fixed step to the components of both objects involved (and of the
  // rigid body's object for a child collider), disabled components included, so one can switch itself
  // back on from a contact. Stay arrives every fixed step while touching.
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

  // Delayed calls and routines owned by this component; all die with it.
  /// Calls `fn` once after `seconds`; survives the object being deactivated.
  CallHandle Invoke(std::function<void()> fn, float seconds);
  /// Calls the registered message handler `method` after `seconds`.
  CallHandle Invoke(const std::string& method, float seconds);
  /// Calls `fn` after `delay`, then every `interval` seconds.
  CallHandle InvokeRepeating(std::function<void()> fn, float delay, float interval);
  CallHandle InvokeRepeating(const std::string& method, float delay, float interval);
  /// Cancels every pending Invoke of this component (or only those of `method`).
  void CancelInvoke();
  void CancelInvoke(const std::string& method);
  bool IsInvoking() const;
  bool IsInvoking(const std::string& method) const;

  /// Starts a timed routine owned by this component; it runs up to its first wait now. Routines stop
  /// when the object is deactivated or the component destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  /// Calls the handler registered as `method` on this component, if any. Returns whether it had one.
  bool CallMessage(const std::string& method, const std::any* arg = nullptr);

  /// Base of the field registration chain: registers nothing.
  template <class F>
  static void Reflect(F&) {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  int behaviourIndex_ = -1;     // slot in the world's update list
};

/// Builds the TypeInfo of component type T (and registers it by name) on first use.
template <class T>
const TypeInfo& TypeOf();

}  // namespace engine

/// Declares a component class's type identity. Put it first in the class body; pair it with
/// ENGINE_DEFINE_COMPONENT(T) in one source file.
#define ENGINE_COMPONENT(T, Base)                                     \
 public:                                                              \
  using Super = Base;                                                 \
  static constexpr const char* kTypeName = #T;                        \
  [[maybe_unused]] static const ::engine::TypeInfo& StaticTypeInfo(); \
  const ::engine::TypeInfo& GetTypeInfo() const override;             \
                                                                      \
 private:

/// Defines the type identity declared by ENGINE_COMPONENT. The type is known by name only once its
/// subsystem's Register...Types function has added it to the TypeRegistry.
#define ENGINE_DEFINE_COMPONENT(T)                                                \
  const ::engine::TypeInfo& T::StaticTypeInfo() { return ::engine::TypeOf<T>(); } \
  const ::engine::TypeInfo& T::GetTypeInfo() const { return ::engine::TypeOf<T>(); }
