#pragma once
// A plain process-wide object created on first use.
#include <cassert>
#include <memory>
#include <mutex>

namespace game {

/// Base of a lazily created singleton. T derives from Singleton<T>, keeps its parameterless constructor
/// private and befriends Singleton<T>:
///   class UserModel : public Singleton<UserModel> { friend class Singleton<UserModel>; UserModel(); ... };
template <class T>
class Singleton {
 public:
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  /// The one T, created (and given OnSingletonInit) on first access. A constructor that throws leaves
  /// no instance behind, so the next access tries again.
  static T& Instance() {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (!mInstance) {
      // Reaching Instance() again from inside T's constructor or OnSingletonInit is a programming error.
      assert(!creating_ && "Singleton<T>::Instance() re-entered while creating T");
      creating_ = true;
      struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
      } reset{creating_};
      std::unique_ptr<T> made(new T());
      static_cast<Singleton*>(made.get())->OnSingletonInit();  // through the base: T may hide it
      mInstance = std::move(made);
    }
    return *mInstance;
  }

  /// True once the instance exists (asking does not create it).
  static bool HasInstance() {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    return mInstance != nullptr;
  }

  /// Forgets (and frees) the instance; the next Instance() creates a new one. References taken from
  /// the old instance must not be used afterwards.
  static void Dispose() {
    std::unique_ptr<T> old;
    {
      std::lock_guard<std::recursive_mutex> lock(Lock());
      old = std::move(mInstance);
    }
  }

 protected:
  Singleton() = default;
  virtual ~Singleton() = default;
  /// Called once, right after construction.
  virtual void OnSingletonInit() {}

 private:
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }
  static inline std::unique_ptr<T> mInstance;
  static inline bool creating_ = false;
};

}  // namespace game
