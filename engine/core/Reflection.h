#pragma once
// Fields and message handlers registered by name, so prefabs can be checked and loaded, objects
// can be deep-copied and messages can be sent by method name.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Result.h"

namespace engine {

class Asset;
class GameObject;
class Component;

/// Where an object reference or an asset address in a data file is resolved.
struct ReadContext {
  /// Finds an object by path relative to the file's root ("." is the root itself).
  std::function<GameObject*(const std::string& path)> findObject;
  /// Loads an asset by catalogue address.
  std::function<Result<std::shared_ptr<Asset>>(const std::string& address)> loadAsset;
  /// Loads a prefab template by catalogue address.
  std::function<Result<GameObject*>(const std::string& address)> loadTemplate;
};

/// Source object id -> clone, for remapping references when a subtree is copied.
using RefRemap = std::unordered_map<std::uint64_t, Object*>;
inline std::uint64_t RemapKey(ObjectId id) { return (std::uint64_t{id.index} << 32) | id.generation; }

struct FieldInfo {
  std::string name;
  std::function<Status(void* self, const nlohmann::json& value, ReadContext& ctx)> read;
  std::function<void(void* dst, const void* src)> copy;
  std::function<void(void* self, const RefRemap& remap)> remap;  // empty when the field holds no references
  std::function<nlohmann::json(const void* self)> write;
};

struct MessageInfo {
  std::string name;
  std::function<void(void* self, const std::any* arg)> call;
};

/// Registered fields and messages of one class, collected by its static `Reflect`.
struct FieldTable {
  std::vector<FieldInfo> fields;
  std::vector<MessageInfo> messages;

  const FieldInfo* FindField(const std::string& name) const;
  const MessageInfo* FindMessage(const std::string& name) const;
};

/// Default callbacks a component type overrides, found at compile time.
enum CallbackBits : unsigned {
  kHasUpdate = 1u << 0,
  kHasFixedUpdate = 1u << 1,
  kHasLateUpdate = 1u << 2,
};

/// Runtime description of a component type.
struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  unsigned callbacks = 0;
  std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
  /// Converts a component of this type to a pointer usable by the field operations.
  void* (*self)(Component*) = nullptr;
  FieldTable table;

  bool IsA(const TypeInfo& other) const;
};

/// Every component type known by name (for prefabs, scenes and AddComponent by name). Types are added
/// explicitly: each subsystem has a Register<Subsystem>Types(TypeRegistry&) listing its own.
class TypeRegistry {
 public:
  /// The process's registry: types are code, the same for every world.
  static TypeRegistry& Global();

  /// Makes component type T known by its name; adding a type again changes nothing.
  template <class T>
  TypeRegistry& Add() {
    return Add(T::StaticTypeInfo());
  }
  TypeRegistry& Add(const TypeInfo& info);

  /// The registered type called `name`, or null.
  static const TypeInfo* Find(const std::string& name);
  static std::vector<std::string> Names();

 private:
  std::map<std::string, const TypeInfo*> types_;
};

}  // namespace engine
