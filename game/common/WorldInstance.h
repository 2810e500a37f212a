#pragma once
// The backing of a controller's static `ins` (GameController.ins, Player.ins): one per world, set by
// the component itself, empty once it is destroyed.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

/// Usage, in T's Awake: `WorldInstance<T>::Set(*this);` and `static T* ins() { return
/// WorldInstance<T>::Get(); }`.
template <class T>
class WorldInstance {
 public:
  /// Makes `component` its world's T.
  static void Set(T& component) {
    component.gameObject().world().services().template Get<Slot>().ref = &component;
  }
  /// The current world's T, or null when none was set or it has been destroyed.
  static T* Get() {
    engine::World* world = engine::World::Current();
    Slot* slot = world ? world->services().template Find<Slot>() : nullptr;
    return slot ? slot->ref.get() : nullptr;
  }

 private:
  struct Slot {
    engine::Ref<T> ref;
  };
};

}  // namespace game
