#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/Time.h"

namespace engine {

/// A service that takes part in the frame loop (physics, tweens, camera rig, renderer, input...).
/// Each hook runs at its place in the frame; the default does nothing.
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void OnInput() {}
  /// After the fixed updates of one fixed step (physics step and contact dispatch go here).
  virtual void OnFixedStep(float /*dt*/) {}
  /// After delayed calls, routines and scene loads, before the tweens: asynchronous loads complete here.
  virtual void OnAsyncCompletions() {}
  virtual void OnTweens() {}
  virtual void OnCameraRig() {}
  virtual void OnRender() {}
  /// After deferred destruction, at the very end of the frame.
  virtual void OnEndOfFrame() {}
};

struct WorldConfig {
  /// Frame length used by Step() (headless runs are identical run after run).
  float frameTime = 1.0f / 60.0f;
};

/// Builds a scene's objects from a catalogue address (set up by the asset layer).
using SceneBuilder = std::function<Status(World& world, Scene& scene, const std::string& address)>;

/// The running game: scenes, objects, time, the scheduler and the frame loop.
///
/// One frame: input → fixed steps (0.02 s each, as many as the accumulated scaled time allows; fixed
/// updates then each system's OnFixedStep) → per-frame updates → delayed calls and routines (and async
/// completions) → tweens → late updates → camera rig → render → deferred destruction.
/// Start runs at start points: before the fixed steps, before the per-frame updates and before the late
/// updates; no component gets an update of any kind before its Start.
class World {
 public:
  explicit World(WorldConfig config = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world that static accessors (Time, Find, service facades...) use: the one running a frame or
  /// being destroyed, else the most recently created live one.
  static World* Current();

  /// Makes `world` Current() for one scope. Frames and the teardown do it; so do the lifecycle calls a
  /// caller starts between frames (scene loads, new components, activation, immediate destruction),
  /// so a component's Awake or OnDestroy never sees another, newer world.
  class Scope {
   public:
    explicit Scope(World& world);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    World* outer_;
  };

  // Frames.
  /// Runs one frame of `config.frameTime` unscaled seconds.
  void Step();
  /// Runs one frame of `unscaledSeconds` (windowed runs pass the measured time).
  void StepFrame(float unscaledSeconds);
  void Step(int frames);
  /// Runs frames until `seconds` of unscaled time have passed.
  void RunFor(float seconds);

  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  Scheduler& scheduler() { return scheduler_; }
  /// This world's services (created on first use, destroyed with the world after its objects).
  ServiceRegistry& services() { return services_; }

  // Systems.
  void AddSystem(std::shared_ptr<WorldSystem> system);
  void RemoveSystem(WorldSystem* system);
  template <class T>
  T* GetSystem() const {
    for (auto& s : systems_) {
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    }
    return nullptr;
  }

  // Objects.
  /// A new root object in the active scene (or under `parent`).
  GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
  /// A new root object in `scene`.
  GameObject* CreateGameObjectIn(Scene& scene, const std::string& name);
  /// Moves a root object (and its subtree) to another scene.
  void MoveGameObjectToScene(GameObject* object, Scene& scene);
  /// Deep copy of `original` and its subtree with components and field values; references into the
  /// copied subtree point at the copy. Placed under `parent` keeping its local pose.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  /// Same, running `init` on the copy's root before anything in the copy wakes (its Awake and
  /// OnEnable see what `init` set). Returns null if `init` destroyed the copy.
  GameObject* Instantiate(const GameObject& original, Transform* parent,
                          const std::function<void(GameObject&)>& init);
  /// Same, placed at a world position and rotation.
  GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  /// Placed at a world pose, with `init` run before anything in the copy wakes.
  GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                          Transform* parent, const std::function<void(GameObject&)>& init);
  /// A copy placed as a root of `scene` (which may still be being built).
  GameObject* InstantiateIn(const GameObject& original, Scene& scene);
  /// Destroys at the end of this frame (or after `delay` seconds of game time); children go with it.
  void Destroy(GameObject* object, float delay = 0);
  void Destroy(Component* component, float delay = 0);
  /// Destroys at once (tools and tests; game code uses Destroy).
  void DestroyImmediate(GameObject* object);
  /// Keeps the object's root across single scene loads.
  void DontDestroyOnLoad(GameObject* object);

  /// An active object by name, or by a '/'-separated path from a root.
  GameObject* Find(const std::string& nameOrPath) const;
  /// Every object with the tag, active ones only.
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  /// Every active and enabled component of type T in the loaded scenes, in hierarchy order.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitObjects([&](GameObject& go) {
      if (!includeInactive && !go.activeInHierarchy()) return;
      for (T* c : go.GetComponents<T>()) {
        if (includeInactive || c->enabled()) out.push_back(c);
      }
    });
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  /// Visits every object of the loaded scenes (templates excluded), roots in order, depth first.
  void VisitObjects(const std::function<void(GameObject&)>& visit) const;

  // Scenes.
  Scene& activeScene() const { return *activeScene_; }
  void SetActiveScene(Scene& scene);
  /// A new empty scene, loaded additively.
  Scene& CreateScene(const std::string& name);
  /// Loads a scene by name ("GameScene" → "scenes/GameScene.scene") or catalogue address now.
  Status LoadScene(const std::string& nameOrAddress, LoadSceneMode mode = LoadSceneMode::Single);
  /// Starts an asynchronous load; it activates on a later frame once `allowSceneActivation` is true.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& nameOrAddress,
                                                 LoadSceneMode mode = LoadSceneMode::Single);
  /// The first scene load of this world that failed (its message), empty while none has.
  const std::string& sceneLoadError() const { return sceneLoadError_; }
  Status UnloadScene(Scene& scene);
  std::vector<Scene*> loadedScenes() const;
  Scene* GetSceneByName(const std::string& name) const;
  /// Where prefab templates live (never active, never updated).
  Scene& templateScene() const { return *templateScene_; }
  void SetSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }
  /// Scene address for a name (names without a suffix live under "scenes/").
  static std::string SceneAddress(const std::string& nameOrAddress);

  // Application.
  /// Sends OnApplicationQuit to every live component and marks the world as quitting.
  void Quit();
  bool isQuitting() const { return quitting_; }
  /// Ends the run for good with a reason (content the game cannot be played with); the first one
  /// is kept. Frame loops stop and the process fails with it.
  void StopWithError(const std::string& error) {
    if (stopError_.empty()) stopError_ = error;
  }
  const std::string& stopError() const { return stopError_; }
  /// True while the destructor frees the remaining objects (services then skip callbacks).
  bool isTearingDown() const { return tearingDown_; }
  void SetPaused(bool paused);
  bool isPaused() const { return paused_; }

  /// Every lifecycle and update call goes through here so tests can trace the order.
  std::size_t componentCount() const { return behaviours_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  friend class AsyncOperation;

  void RunFrame(float unscaledSeconds);
  void RunStarts();
  enum class Phase { Fixed, Update, Late };
  void RunPhase(Phase phase);
  void FlushDestroyed();
  void CompactBehaviours();
  void ProcessSceneLoads();
  Status DoLoadScene(const std::string& nameOrAddress, LoadSceneMode mode);

  // Lifecycle plumbing used by GameObject and Component.
  void AttachComponent(GameObject& go, Component& c, const std::function<void(Component&)>& init);
  void Activate(GameObject& go);
  void Deactivate(GameObject& go);
  void RefreshActive(GameObject& go);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void QueueStart(Component& c);
  void MarkDestroyed(GameObject& go);
  // Destroys `target` after `delay` seconds unless it is gone by then.
  template <class T>
  void DestroyLater(T* target, float delay);
  void FreeObject(GameObject* go);
  void CallDestroy(GameObject& go);
  void ReleaseObject(GameObject* go);
  GameObject* InstantiateAt(const GameObject& original, Transform* parent, const Vec3* position,
                            const Quat* rotation, const std::function<void(GameObject&)>* init = nullptr);
  void AddRoot(Scene& scene, GameObject& go, int index = -1);
  void RemoveRoot(GameObject& go);
  void MoveToScene(GameObject& go, Scene& scene);
  GameObject* CloneTree(const GameObject& original, Transform* parent, RefRemap& remap,
                        std::vector<GameObject*>& created);

  WorldConfig config_;
  ServiceRegistry services_;
  TimeState time_;
  Scheduler scheduler_;
  std::vector<std::shared_ptr<WorldSystem>> systems_;

  std::vector<std::unique_ptr<GameObject>> objects_;  // owned; index kept in objectSlot_
  std::vector<Component*> behaviours_;                // components with update calls, creation order
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> pendingDestroyObjects_;
  std::vector<Ref<Component>> pendingDestroyComponents_;
  bool behavioursDirty_ = false;
  double fixedAccumulator_ = 0;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* persistentScene_ = nullptr;
  Scene* templateScene_ = nullptr;
  int nextSceneHandle_ = 1;
  SceneBuilder sceneBuilder_;
  std::vector<std::shared_ptr<AsyncOperation>> sceneLoads_;
  std::string sceneLoadError_;
  std::string stopError_;

  bool quitting_ = false;
  bool tearingDown_ = false;
  bool paused_ = false;
};

}  // namespace engine
