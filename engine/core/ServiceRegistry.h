#pragma once
// The services of one world (catalogue, settings store, render settings, the game's singletons...):
// created on first use, destroyed with the world, newest first. Static facades look them up through
// ServiceRegistry::Current(), so two worlds in one process never share state.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class World;

class ServiceRegistry {
 public:
  explicit ServiceRegistry(World& world) : world_(world) {}
  ~ServiceRegistry() { Clear(); }
  ServiceRegistry(const ServiceRegistry&) = delete;
  ServiceRegistry& operator=(const ServiceRegistry&) = delete;

  /// The registry of World::Current(), or null when there is no world.
  static ServiceRegistry* Current();

  World& world() const { return world_; }

  /// The world's T, created on first use: T(World&) when T has that constructor, else T().
  template <class T>
  T& Get() {
    std::lock_guard lock(mutex_);
    if (T* found = Find<T>()) return *found;
    if (creating(typeid(T))) Abort(typeid(T).name());
    creating_.push_back(typeid(T));
    std::unique_ptr<T> made;
    try {
      if constexpr (std::is_constructible_v<T, World&>) {
        made = std::make_unique<T>(world_);
      } else {
        made = std::make_unique<T>();
      }
    } catch (...) {
      creating_.pop_back();
      throw;
    }
    creating_.pop_back();
    T& out = *made;
    // Whatever T created while it was being built was added first, so it is destroyed after T.
    entries_.push_back(Entry{typeid(T), &out, std::unique_ptr<Holder>(new Owned<T>(std::move(made)))});
    return out;
  }

  /// The world's T, or null when none has been created or provided.
  template <class T>
  T* Find() const {
    std::lock_guard lock(mutex_);
    for (const Entry& e : entries_) {
      if (e.type == typeid(T)) return static_cast<T*>(e.object);
    }
    return nullptr;
  }

  /// Makes a T from `args` and keeps it as the world's T (replacing and destroying an earlier one).
  template <class T, class... Args>
  T& Emplace(Args&&... args) {
    Remove<T>();
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    std::lock_guard lock(mutex_);
    T& out = *made;
    entries_.push_back(Entry{typeid(T), &out, std::unique_ptr<Holder>(new Owned<T>(std::move(made)))});
    return out;
  }

  /// Lends `object` (owned elsewhere, and outliving this use) as the world's T, replacing an earlier T.
  template <class T>
  void Provide(T& object) {
    Remove<T>();
    std::lock_guard lock(mutex_);
    entries_.push_back(Entry{typeid(T), &object, nullptr});
  }

  /// Forgets the world's T (destroying it when the registry owns it).
  template <class T>
  void Remove() {
    RemoveIf(typeid(T), nullptr);
  }
  /// Forgets the world's T only when it is `object` (a lender taking back what it lent).
  template <class T>
  void Withdraw(T& object) {
    RemoveIf(typeid(T), &object);
  }

  /// Destroys every service, newest first; services created meanwhile go too.
  void Clear();
  std::size_t size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
  }

 private:
  struct Holder {
    virtual ~Holder() = default;
  };
  template <class T>
  struct Owned : Holder {
    explicit Owned(std::unique_ptr<T> v) : value(std::move(v)) {}
    std::unique_ptr<T> value;
  };
  struct Entry {
    std::type_index type;
    void* object;
    std::unique_ptr<Holder> owned;  // null for a lent object
  };

  bool creating(std::type_index type) const;
  void RemoveIf(std::type_index type, const void* only);
  [[noreturn]] static void Abort(const char* typeName);

  World& world_;
  mutable std::recursive_mutex mutex_;
  std::vector<Entry> entries_;  // creation order
  std::vector<std::type_index> creating_;
};

}  // namespace engine
