#pragma once
// A component that exists once in the running game, created on first use.
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace game {

/// Base of a component singleton. T derives from MonoSingleton<T>, declares itself with
/// ENGINE_COMPONENT(T, engine::Component) (the base is a template and carries no type identity of its
/// own) and has a public parameterless constructor. A T that overrides OnDestroy or OnApplicationQuit
/// calls MonoSingleton<T>'s version too.
template <class T>
class MonoSingleton : public engine::Component {
 public:
  /// The one T of the current world: an existing live T in the loaded scenes, or a new object named
  /// after T (kept across scene loads) carrying a new T. OnSingletonInit runs once on it. Null when
  /// there is no world, and from the moment the application starts quitting (nothing is created then).
  static T* Instance() {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (T* live = mInstance.get(); live && !live->isDestroying()) return live;
    mInstance.reset();
    engine::World* world = engine::World::Current();
    if (mOnApplicationQuit || !world || world->isQuitting()) return nullptr;
    T* made = world->FindObjectOfType<T>();
    if (!made) {
      engine::GameObject* go = world->CreateGameObject(T::kTypeName);
      world->DontDestroyOnLoad(go);
      made = go->AddComponent<T>();
      // T's Awake may already have asked for Instance() and been given this component.
      if (mInstance.get() == made) return made;
    }
    mInstance = made;
    static_cast<MonoSingleton*>(made)->OnSingletonInit();  // through the base: T may hide it
    return made;
  }

  /// True once quitting has begun; from then on Instance() gives null.
  static bool IsApplicationQuit() { return mOnApplicationQuit; }

  /// Destroys the singleton's object (at the end of the frame) and forgets it at once, so the next
  /// Instance() makes a fresh one.
  static void Dispose() {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (T* live = mInstance.get()) live->gameObject().world().Destroy(&live->gameObject());
    mInstance.reset();
  }

  void OnDestroy() override {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (mInstance.get() == this) mInstance.reset();
  }

  /// Quitting: no new instance from now on, and the current one's object goes.
  void OnApplicationQuit() override {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    mOnApplicationQuit = true;
    if (T* live = mInstance.get()) live->gameObject().world().Destroy(&live->gameObject());
    mInstance.reset();
  }

 protected:
  MonoSingleton() = default;
  /// Called once when this component becomes the singleton.
  virtual void OnSingletonInit() {}

 private:
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }
  static inline engine::Ref<T> mInstance;
  static inline bool mOnApplicationQuit = false;
};

}  // namespace game
