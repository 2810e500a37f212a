/*
 * Fills one TypeInfo per component type on the first request and returns that same object
 * afterwards. The description of T links to that of its Super, and the chain ends below Component;
 * T::Reflect adds the fields.
 */
#pragma once
// Builds a component type's runtime description. Include it where ENGINE_DEFINE_COMPONENT is used.
#include <memory>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"

namespace engine {

template <class T>
const TypeInfo& TypeOf() {
  static const TypeInfo& info = []() -> const TypeInfo& {
    static TypeInfo t;
    t.name = T::kTypeName;
    if constexpr (!std::is_same_v<typename T::Super, Component>) t.base = &TypeOf<typename T::Super>();
    using Plain = void (Component::*)();
    // A member T merely inherits from Component keeps the type void (Component::*)(), so a
    // differing type means T or a base in between overrides it.
    if (!std::is_same_v<decltype(&T::Update), Plain>) t.callbacks |= kHasUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) t.callbacks |= kHasFixedUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), Plain>) t.callbacks |= kHasLateUpdate;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      t.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
    t.self = [](Component* c) -> void* { return static_cast<T*>(c); };
    FieldList<T> list{&t.table};
    T::Reflect(list);
    return t;
  }();
  return info;
}

}  // namespace engine
