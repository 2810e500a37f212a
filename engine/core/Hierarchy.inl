#pragma once
// Component lookups that walk the transform hierarchy; needs GameObject and Transform complete.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (activeInHierarchy_ || includeInactive) {
    if (T* c = GetComponent<T>()) return c;
  }
  for (Transform* child : transform_->children()) {
    if (T* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(
      [&out](GameObject& go) {
        for (T* c : go.GetComponents<T>()) out.push_back(c);
      },
      includeInactive);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent()) {
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  }
  return nullptr;
}

}  // namespace engine
