#pragma once
// A component that exists once in the running world, created on first use: the world's
// WorldInstance<T>.
#include <mutex>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "game/common/WorldInstance.h"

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
  /// there is no world, and from the moment the world starts quitting (nothing is created then).
  static T* Instance() {
    engine::World* world = engine::World::Current();
    return world ? Instance(*world) : nullptr;
  }
  /// `world`'s T, as Instance() (what a component with a world asks for).
  static T* Instance(engine::World& worldRef) {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    engine::World* world = &worldRef;
    if (world->isTearingDown()) return nullptr;
    if (T* live = WorldInstance<T>::Of(*world); live && !live->isDestroying()) return live;
    WorldInstance<T>::Forget(world->services());
    if (world->services().template Get<Quit>().quit || world->isQuitting()) return nullptr;
    T* made = world->FindObjectOfType<T>();
    if (!made) {
      engine::GameObject* go = world->CreateGameObject(T::kTypeName);
      world->DontDestroyOnLoad(go);
      made = go->AddComponent<T>();
      // T's Awake may already have asked for Instance() and been given this component.
      if (WorldInstance<T>::Of(*world) == made) return made;
    }
    WorldInstance<T>::Set(*made);
    static_cast<MonoSingleton*>(made)->OnSingletonInit();  // through the base: T may hide it
    return made;
  }

  /// True once the current world has begun quitting; from then on Instance() gives null.
  static bool IsApplicationQuit() {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    engine::ServiceRegistry* services = WorldInstance<T>::CurrentServices();
    Quit* quit = services ? services->template Find<Quit>() : nullptr;
    return quit && quit->quit;
  }

  /// Destroys the singleton's object (at the end of the frame) and forgets it at once, so the next
  /// Instance() makes a fresh one.
  static void Dispose() {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    if (T* live = WorldInstance<T>::Current()) {
      live->gameObject().world().Destroy(&live->gameObject());
      WorldInstance<T>::Forget(*live);
    }
  }

  void OnDestroy() override {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    WorldInstance<T>::Forget(static_cast<T&>(*this));
  }

  /// Quitting: no new instance from now on in this world, and the current one's object goes.
  void OnApplicationQuit() override {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    engine::World& world = gameObject().world();
    world.services().template Get<Quit>().quit = true;
    if (T* live = WorldInstance<T>::Of(world)) {
      world.Destroy(&live->gameObject());
      WorldInstance<T>::Forget(*live);
    }
  }

 protected:
  MonoSingleton() = default;
  /// Called once when this component becomes the singleton.
  virtual void OnSingletonInit() {}

 private:
  // Set once the world quits; gone with the world, so a new world starts afresh.
  struct Quit {
    bool quit = false;
  };
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }
};

}  // namespace game
