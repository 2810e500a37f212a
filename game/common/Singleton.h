#pragma once
// A plain object, one per running world, created on first use.
#include <cassert>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "game/common/WorldInstance.h"

namespace game {

/// Base of a lazily created singleton. T derives from Singleton<T>, keeps its parameterless constructor
/// private and befriends Singleton<T>:
///   class UserModel : public Singleton<UserModel> { friend class Singleton<UserModel>; UserModel(); ... };
/// The instance is the current world's WorldInstance<T> and is destroyed with it, so a new world starts
/// afresh.
template <class T>
class Singleton {
 public:
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  /// The current world's T, created (and given OnSingletonInit) on first access. A constructor that
  /// throws leaves no instance behind, so the next access tries again. Throws std::logic_error when
  /// there is no world.
  static T& Instance() {
    engine::ServiceRegistry* services = WorldInstance<T>::CurrentServices();
    if (!services)
      throw std::logic_error(std::string("Singleton Instance() with no world: ") + typeid(T).name());
    return In(*services);
  }
  /// `world`'s T, created on first access (what a component with a world asks for).
  static T& Instance(engine::World& world) { return In(world.services()); }

  /// True once the current world's instance exists (asking does not create it).
  static bool HasInstance() {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    return WorldInstance<T>::Current() != nullptr;
  }

  /// Forgets (and frees) the instance; the next Instance() creates a new one. References taken from
  /// the old instance must not be used afterwards.
  static void Dispose() {
    std::unique_ptr<T> old;
    {
      std::lock_guard<std::recursive_mutex> lock(Lock());
      if (engine::ServiceRegistry* services = WorldInstance<T>::CurrentServices())
        old = WorldInstance<T>::Release(*services);
    }
  }

 protected:
  Singleton() = default;
  virtual ~Singleton() = default;
  /// Called once, right after construction.
  virtual void OnSingletonInit() {}

 private:
  static T& In(engine::ServiceRegistry& services) {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (T* live = WorldInstance<T>::Of(services)) return *live;
    // What T reads while it is made comes from its own world.
    engine::World::Scope current(services.world());
    // Reaching Instance() again from inside T's constructor or OnSingletonInit is a programming error.
    assert(!Creating() && "Singleton<T>::Instance() re-entered while creating T");
    Creating() = true;
    struct Reset {
      bool& flag;
      ~Reset() { flag = false; }
    } reset{Creating()};
    std::unique_ptr<T> made(new T());
    static_cast<Singleton*>(made.get())->OnSingletonInit();  // through the base: T may hide it
    return WorldInstance<T>::Adopt(services, std::move(made));
  }

  // Only set while T is being built.
  static bool& Creating() {
    static bool creating = false;
    return creating;
  }
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }
};

}  // namespace game
