#pragma once
// A component that exists once in the running world, created on first use.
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
  /// there is no world, and from the moment the world starts quitting (nothing is created then).
  static T* Instance() {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    engine::World* world = engine::World::Current();
    if (!world || world->isTearingDown()) return nullptr;
    State& state = world->services().Get<State>();
    if (T* live = state.instance.get(); live && !live->isDestroying()) return live;
    state.instance.reset();
    if (state.quit || world->isQuitting()) return nullptr;
    T* made = world->FindObjectOfType<T>();
    if (!made) {
      engine::GameObject* go = world->CreateGameObject(T::kTypeName);
      world->DontDestroyOnLoad(go);
      made = go->AddComponent<T>();
      // T's Awake may already have asked for Instance() and been given this component.
      if (state.instance.get() == made) return made;
    }
    state.instance = made;
    static_cast<MonoSingleton*>(made)->OnSingletonInit();  // through the base: T may hide it
    return made;
  }

  /// True once the current world has begun quitting; from then on Instance() gives null.
  static bool IsApplicationQuit() {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    State* state = FindState();
    return state && state->quit;
  }

  /// Destroys the singleton's object (at the end of the frame) and forgets it at once, so the next
  /// Instance() makes a fresh one.
  static void Dispose() {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    State* state = FindState();
    if (!state) return;
    if (T* live = state->instance.get()) live->gameObject().world().Destroy(&live->gameObject());
    state->instance.reset();
  }

  void OnDestroy() override {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    State* state = gameObject().world().services().template Find<State>();
    if (state && state->instance.get() == this) state->instance.reset();
  }

  /// Quitting: no new instance from now on in this world, and the current one's object goes.
  void OnApplicationQuit() override {
    std::lock_guard<std::recursive_mutex> lock(Lock());
    State& state = gameObject().world().services().template Get<State>();
    state.quit = true;
    if (T* live = state.instance.get()) live->gameObject().world().Destroy(&live->gameObject());
    state.instance.reset();
  }

 protected:
  MonoSingleton() = default;
  /// Called once when this component becomes the singleton.
  virtual void OnSingletonInit() {}

 private:
  // The world service behind Instance(): gone with the world, so a new world starts afresh.
  struct State {
    engine::Ref<T> instance;
    bool quit = false;
  };
  static State* FindState() {
    engine::World* world = engine::World::Current();
    return world ? world->services().template Find<State>() : nullptr;
  }
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }
};

}  // namespace game
