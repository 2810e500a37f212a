#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

/// Identity of a live engine object: a slot index and the slot's generation. Zero generation is null.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return generation != 0; }
};

class Object;

/// Global slot table behind every weak handle. A slot's generation changes when its object dies,
/// so old handles read as empty and a reused slot is never mistaken for the old object.
class HandleTable {
 public:
  static ObjectId Register(Object* object);
  static void Unregister(ObjectId id);
  static Object* Lookup(ObjectId id);
  static bool IsAlive(ObjectId id) { return Lookup(id) != nullptr; }
  static std::size_t LiveCount();
};

/// Base of game objects and components: identity, name and destruction state.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }
  /// True from Destroy() until the object is actually freed at the end of the frame.
  bool isDestroying() const { return destroying_; }

 protected:
  friend class World;
  bool destroying_ = false;

 private:
  ObjectId id_;
};

/// Weak, generation-checked handle to an engine object. Reads as empty once the object is freed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object), id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const std::unique_ptr<U>& owner) : Ref(owner.get()) {}

  /// The object, or null when it is gone.
  T* get() const { return HandleTable::IsAlive(id_) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  /// Live and not scheduled for destruction.
  bool alive() const {
    T* p = get();
    return p && !static_cast<const Object*>(p)->isDestroying();
  }
  ObjectId id() const { return id_; }
  void reset() { *this = Ref(); }

  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  ObjectId id_;
};

}  // namespace engine
