#pragma once
// The enabled components of one kind in one world, kept as they are enabled and disabled, so per-frame
// code reaches them without walking every object of the scene. A world service: it dies with its world.
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

template <class T>
class EnabledComponents {
 public:
  /// Adds `c` to its world's list (once).
  static void Add(T& c) {
    auto& v = c.gameObject().world().services().template Get<EnabledComponents>().items_;
    if (std::find(v.begin(), v.end(), &c) == v.end()) v.push_back(&c);
  }
  /// Takes `c` off its world's list (a destructor may call it after the list is gone).
  static void Remove(T& c) {
    auto* list = c.gameObject().world().services().template Find<EnabledComponents>();
    if (list) std::erase(list->items_, &c);
  }
  /// The enabled T of `world`, in the order they were enabled.
  static const std::vector<T*>& In(World& world) {
    return world.services().template Get<EnabledComponents>().items_;
  }
  /// Those of the current world; empty without one.
  static std::vector<T*> OfCurrent() {
    World* world = World::Current();
    return world ? In(*world) : std::vector<T*>{};
  }

 private:
  std::vector<T*> items_;
};

}  // namespace engine
