#pragma once
// The one mechanism behind the game's per-world singletons (`ins`, MonoSingleton, Singleton): a slot in
// the world's services, gone with the world, so two worlds in one process never share an instance.
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/World.h"

namespace game {

/// A component T is held weakly (it belongs to its scene and reads as empty once destroyed); any other
/// T is owned by the slot and destroyed with the world.
///
/// A component with a world reaches its world's T with `Of(world)`; static facades with no component
/// (`ins()`, `Instance()`) use `Current()`, the world running the frame. In T's Awake:
/// `WorldInstance<T>::Set(*this);`, and `static T* ins() { return WorldInstance<T>::Current(); }`.
template <class T>
class WorldInstance {
 public:
  static constexpr bool kComponent = std::is_base_of_v<engine::Component, T>;
  using Holder = std::conditional_t<kComponent, engine::Ref<T>, std::unique_ptr<T>>;

  /// `world`'s T, or null when none was set (or, for a component, it has been destroyed).
  static T* Of(engine::World& world) { return Of(world.services()); }
  static T* Of(engine::ServiceRegistry& services) {
    Slot* slot = services.template Find<Slot>();
    return slot ? slot->held.get() : nullptr;
  }
  /// The current world's T, or null without a world.
  static T* Current() {
    engine::ServiceRegistry* services = engine::ServiceRegistry::Current();
    return services ? Of(*services) : nullptr;
  }
  /// The current world's registry (for facades that create T on first use), or null.
  static engine::ServiceRegistry* CurrentServices() { return engine::ServiceRegistry::Current(); }

  /// Makes `component` its own world's T.
  static void Set(T& component) requires kComponent {
    component.gameObject().world().services().template Get<Slot>().held = &component;
  }
  /// Forgets `component` if it is its world's T (from its OnDestroy).
  static void Forget(T& component) requires kComponent {
    Slot* slot = component.gameObject().world().services().template Find<Slot>();
    if (slot && slot->held.get() == &component) slot->held.reset();
  }
  /// Forgets whatever `services` holds.
  static void Forget(engine::ServiceRegistry& services) {
    if (Slot* slot = services.template Find<Slot>()) slot->held.reset();
  }

  /// Hands `made` to `services`, registered after whatever making it registered, so T is destroyed
  /// before what it uses.
  static T& Adopt(engine::ServiceRegistry& services, std::unique_ptr<T> made) requires(!kComponent) {
    services.template Remove<Slot>();
    Slot& slot = services.template Get<Slot>();
    slot.held = std::move(made);
    return *slot.held;
  }
  /// Takes the owned T out of `services` (null when there is none).
  static std::unique_ptr<T> Release(engine::ServiceRegistry& services) requires(!kComponent) {
    Slot* slot = services.template Find<Slot>();
    return slot ? std::move(slot->held) : nullptr;
  }

 private:
  struct Slot {
    Holder held;
  };
};

}  // namespace game
