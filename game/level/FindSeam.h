#pragma once
// Finding the component that implements one of the level flow's seams.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {

/// The first live component of `object` that implements T, or null.
template <class T>
T* SeamOn(const engine::GameObject* object) {
  if (!object) return nullptr;
  for (const auto& c : object->components()) {
    if (c->isDestroying()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

/// The first live component implementing T on `object` or below it, depth first, inactive objects
/// included; null when none.
template <class T>
T* SeamBelow(const engine::GameObject* object) {
  if (!object) return nullptr;
  if (T* t = SeamOn<T>(object)) return t;
  for (engine::Transform* child : object->transform().children()) {
    if (T* t = SeamBelow<T>(&child->gameObject())) return t;
  }
  return nullptr;
}

/// The first live component implementing T in the loaded scenes (inactive objects included, so a
/// hidden runner is still found), or null.
template <class T>
T* FindSeam(const engine::World& world) {
  T* found = nullptr;
  world.VisitObjects([&found](engine::GameObject& go) {
    if (!found && !go.isDestroying()) found = SeamOn<T>(&go);
  });
  return found;
}

}  // namespace game
