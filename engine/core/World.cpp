#include "engine/core/World.h"

#include <algorithm>
#include <cassert>

#include "engine/log/Log.h"

namespace engine {
namespace {
// Live worlds in creation order; the newest is current unless another one is running a frame or
// being torn down.
std::vector<World*>& Live() {
  static std::vector<World*> live;
  return live;
}
World* gRunning = nullptr;
}  // namespace

World::Scope::Scope(World& world) : outer_(gRunning) { gRunning = &world; }
World::Scope::~Scope() { gRunning = outer_; }

World* World::Current() {
  if (gRunning) return gRunning;
  return Live().empty() ? nullptr : Live().back();
}

World::World(WorldConfig config) : config_(config), services_(*this), scheduler_(time_) {
  Live().push_back(this);
  Scene& main = CreateScene("Untitled");
  activeScene_ = &main;
  Scene& persistent = CreateScene("DontDestroyOnLoad");
  persistent.persistent_ = true;
  persistentScene_ = &persistent;
  Scene& templates = CreateScene("Templates");
  templates.templates_ = true;
  templateScene_ = &templates;
}

World::~World() {
  World* outer = gRunning;
  gRunning = this;
  tearingDown_ = true;
  scheduler_.Clear();
  // Objects still get OnDisable and OnDestroy, so they can let go of anything outside the world.
  for (auto& scene : scenes_) {
    while (!scene->roots_.empty()) FreeObject(scene->roots_.back());
  }
  systems_.clear();
  // Services go last and newest first; lookups during the teardown still find this world's.
  services_.Clear();
  std::erase(Live(), this);
  gRunning = outer == this ? nullptr : outer;
}

// ---------------------------------------------------------------- frames

void World::Step() { RunFrame(config_.frameTime); }
void World::StepFrame(float unscaledSeconds) { RunFrame(unscaledSeconds); }
void World::Step(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}
void World::RunFor(float seconds) {
  double end = time_.unscaledTime + seconds - 1e-9;
  while (time_.unscaledTime < end) Step();
}

void World::RunFrame(float unscaledSeconds) {
  Scope current(*this);
  ++time_.frameCount;
  float dt = std::min(unscaledSeconds, time_.maximumDeltaTime);
  time_.unscaledDeltaTime = unscaledSeconds;
  time_.unscaledTime += unscaledSeconds;
  time_.realtimeSinceStartup += unscaledSeconds;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;

  for (auto& s : systems_) s->OnInput();

  fixedAccumulator_ += time_.deltaTime;
  // Tolerance so that 0.02 s steps land on exact frames despite float sums.
  while (fixedAccumulator_ >= time_.fixedDeltaTime - 1e-7 && time_.fixedDeltaTime > 0) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedStep = true;
    RunStarts();
    RunPhase(Phase::Fixed);
    for (auto& s : systems_) s->OnFixedStep(time_.fixedDeltaTime);
    time_.inFixedStep = false;
  }

  RunStarts();
  RunPhase(Phase::Update);
  scheduler_.Tick();
  ProcessSceneLoads();
  for (auto& s : systems_) s->OnAsyncCompletions();
  for (auto& s : systems_) s->OnTweens();
  RunStarts();
  RunPhase(Phase::Late);
  for (auto& s : systems_) s->OnCameraRig();
  for (auto& s : systems_) s->OnRender();
  FlushDestroyed();
  for (auto& s : systems_) s->OnEndOfFrame();
}

void World::RunStarts() {
  // Starts may create components that need starting too; keep going until none are left.
  while (!pendingStart_.empty()) {
    auto batch = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c || c->started_ || c->isDestroying()) continue;
      if (!c->isActiveAndEnabled()) continue;  // queued again when it is next enabled
      c->started_ = true;
      c->Start();
    }
  }
}

void World::RunPhase(Phase phase) {
  unsigned bit = phase == Phase::Fixed    ? kHasFixedUpdate
                 : phase == Phase::Update ? kHasUpdate
                                          : kHasLateUpdate;
  // Components added during the walk are appended and not started, so they are skipped this time.
  std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = behaviours_[i];
    if (!c || !(c->GetTypeInfo().callbacks & bit)) continue;
    if (!c->started_ || !c->enabled_ || c->isDestroying() || !c->gameObject_->activeInHierarchy_) continue;
    switch (phase) {
      case Phase::Fixed:
        c->FixedUpdate();
        break;
      case Phase::Update:
        c->Update();
        break;
      case Phase::Late:
        c->LateUpdate();
        break;
    }
  }
}

void World::AddSystem(std::shared_ptr<WorldSystem> system) { systems_.push_back(std::move(system)); }

void World::RemoveSystem(WorldSystem* system) {
  std::erase_if(systems_, [system](auto& s) { return s.get() == system; });
}

// ---------------------------------------------------------------- application

void World::Quit() {
  if (quitting_) return;
  quitting_ = true;
  std::vector<Ref<Component>> all;
  VisitObjects([&](GameObject& go) {
    for (auto& c : go.components_) all.emplace_back(c.get());
  });
  for (auto& c : all) {
    if (c.alive() && c->awoken_) c->OnApplicationQuit();
  }
}

void World::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  std::vector<Ref<Component>> all;
  VisitObjects([&](GameObject& go) {
    if (!go.activeInHierarchy_) return;
    for (auto& c : go.components_) all.emplace_back(c.get());
  });
  for (auto& c : all) {
    if (c.alive() && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
  }
}

}  // namespace engine
