// Scenes: creating, loading (now or asynchronously) and unloading.
#include <algorithm>

#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace engine {

// Each scene is held by a unique_ptr, so the returned reference stays valid while scenes_ grows,
// until the scene itself is erased. Handles come from a rising counter; names are not checked for
// duplicates.
Scene& World::CreateScene(const std::string& name) {
  auto scene = std::make_unique<Scene>();
  scene->name_ = name;
  scene->handle_ = nextSceneHandle_++;
  Scene& ref = *scene;
  scenes_.push_back(std::move(scene));
  return ref;
}

// A templates scene is silently ignored, leaving the active scene as it was.
void World::SetActiveScene(Scene& scene) {
  if (!scene.templates_) activeScene_ = &scene;
}

std::vector<Scene*> World::loadedScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_) {
    if (s->loaded_ && !s->templates_) out.push_back(s.get());
  }
  return out;
}

// With duplicate names, the earliest created loaded scene wins; null if none matches.
Scene* World::GetSceneByName(const std::string& name) const {
  for (auto& s : scenes_) {
    if (s->loaded_ && !s->templates_ && s->name_ == name) return s.get();
  }
  return nullptr;
}

// "Menu" becomes "scenes/Menu.scene", while anything already ending in ".scene" passes through
// unchanged.
std::string World::SceneAddress(const std::string& nameOrAddress) {
  if (nameOrAddress.ends_with(".scene")) return nameOrAddress;
  return "scenes/" + nameOrAddress + ".scene";
}

Status World::UnloadScene(Scene& scene) {
  if (scene.persistent_ || scene.templates_)
    return Status::Fail("scene '" + scene.name_ + "' cannot be unloaded");
  // Iterates over a copy, so changes to roots_ during the loop cannot invalidate it.
  for (GameObject* r : std::vector<GameObject*>(scene.roots_)) Destroy(r);
  FlushDestroyed();
  // Cleared before the search below, so this scene cannot be picked as its own replacement.
  scene.loaded_ = false;
  if (activeScene_ == &scene) {
    activeScene_ = nullptr;
    for (auto& s : scenes_) {
      // No break here: the last qualifying scene in scenes_ becomes active.
      if (s->loaded_ && !s->persistent_ && !s->templates_) activeScene_ = s.get();
    }
    if (!activeScene_) activeScene_ = &CreateScene("Untitled");
  }
  // Frees the Scene, so the caller's reference dangles after a successful return.
  std::erase_if(scenes_, [&scene](auto& s) { return s.get() == &scene; });
  return {};
}

Status World::LoadScene(const std::string& nameOrAddress, LoadSceneMode mode) {
  Scope current(*this);
  Status s = DoLoadScene(nameOrAddress, mode);
  // Keeps the first error; later failures do not overwrite it.
  if (!s && sceneLoadError_.empty()) sceneLoadError_ = s.error();
  return s;
}

Status World::DoLoadScene(const std::string& nameOrAddress, LoadSceneMode mode) {
  if (!sceneBuilder_) return Status::Fail("no scene builder is set up to load '" + nameOrAddress + "'");
  if (nameOrAddress.empty()) return Status::Fail("scene name is empty");
  std::string address = SceneAddress(nameOrAddress);
  // For "ui/Menu" the address is "scenes/ui/Menu.scene" and the name "Menu". Without a slash, npos
  // + 1 wraps to 0 and the whole address is kept.
  std::string name = address.substr(address.find_last_of('/') + 1);
  name = name.substr(0, name.size() - std::string(".scene").size());

  Scene& scene = CreateScene(name);
  scene.address_ = address;
  scene.loaded_ = false;  // hidden until it is built
  Scene* previousActive = activeScene_;
  // The new scene is active while the builder runs; each path below then settles which scene stays
  // active.
  activeScene_ = &scene;
  Status built = sceneBuilder_(*this, scene, address);
  if (!built) {
    // Undoes a failed build. Old scenes have not been touched yet, so even a Single load that
    // fails leaves them in place.
    for (GameObject* r : std::vector<GameObject*>(scene.roots_)) FreeObject(r);
    CompactBehaviours();
    activeScene_ = previousActive;
    std::erase_if(scenes_, [&scene](auto& s) { return s.get() == &scene; });
    return built;
  }
  if (mode == LoadSceneMode::Single) {
    // Collected first because the later loop erases from scenes_.
    std::vector<Scene*> old;
    for (auto& s : scenes_) {
      if (s.get() != &scene && s->loaded_ && !s->persistent_ && !s->templates_) old.push_back(s.get());
    }
    for (Scene* s : old) {
      for (GameObject* r : std::vector<GameObject*>(s->roots_)) Destroy(r);
    }
    FlushDestroyed();
    for (Scene* s : old) {
      s->loaded_ = false;
      std::erase_if(scenes_, [s](auto& p) { return p.get() == s; });
    }
  } else {
    activeScene_ = previousActive;
  }
  scene.loaded_ = true;
  if (mode == LoadSceneMode::Single) activeScene_ = &scene;
  for (GameObject* r : std::vector<GameObject*>(scene.roots_)) RefreshActive(*r);
  return {};
}

// Only queues the request; ProcessSceneLoads does the loading in a later frame.
std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& nameOrAddress, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->target_ = nameOrAddress;
  op->mode_ = mode;
  op->startFrame_ = time_.frameCount;
  op->world_ = this;
  sceneLoads_.push_back(op);
  return op;
}

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
  // After completion the callback still runs from the frame loop, never re-entrantly here.
  callbacks_.push_back(std::move(fn));
  // A finished operation may have left the queue, so the first waiting callback puts it back and
  // later ones join it.
  if (done_ && world_ && callbacks_.size() == 1) world_->sceneLoads_.push_back(shared_from_this());
}

void World::ProcessSceneLoads() {
  // Works on a copy, since callbacks may queue more loads.
  auto loads = sceneLoads_;
  for (auto& op : loads) {
    if (op->done_) {
      // Moved out first, so a callback registered from within a callback waits for a later pass.
      auto cbs = std::move(op->callbacks_);
      op->callbacks_.clear();
      for (auto& cb : cbs) cb(*op);
      continue;
    }
    // A load requested in frame 10 runs in frame 11 at the earliest.
    if (op->startFrame_ >= time_.frameCount) continue;  // never completes in the frame it started
    op->progress_ = 0.9f;
    // Progress stays at 0.9 and the operation stays queued until activation is allowed.
    if (!op->allowSceneActivation) continue;
    Status s = DoLoadScene(op->target_, op->mode_);
    if (!s) {
      op->error_ = s.error();
      if (sceneLoadError_.empty()) sceneLoadError_ = s.error();
      Log::Error(s.error());
    }
    // Failed loads also finish and run their callbacks; error_ tells them apart.
    op->progress_ = 1;
    op->done_ = true;
    auto cbs = std::move(op->callbacks_);
    op->callbacks_.clear();
    for (auto& cb : cbs) cb(*op);
  }
  std::erase_if(sceneLoads_, [](auto& op) { return op->done_ && op->callbacks_.empty(); });
}

}  // namespace engine
