#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class World;

/// A loaded scene: a named set of root objects. Objects belong to exactly one scene.
class Scene {
 public:
  const std::string& name() const { return name_; }
  /// Catalogue address it was loaded from ("" for scenes made in code).
  const std::string& address() const { return address_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  /// Root objects in sibling order.
  const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class World;
  friend class Transform;
  std::string name_;
  std::string address_;
  int handle_ = 0;
  bool loaded_ = true;
  bool persistent_ = false;  // the scene of objects kept across loads
  bool templates_ = false;   // holds prefab templates: never active, never updated
  std::vector<GameObject*> roots_;
};

enum class LoadSceneMode { Single, Additive };

/// Progress of an asynchronous scene load. With `allowSceneActivation` false the load stops at 0.9
/// until it is allowed.
class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  bool allowSceneActivation = true;
  /// Called once when the scene is active (registering after that calls on the next frame).
  void OnCompleted(std::function<void(AsyncOperation&)> fn);
  /// Empty on success, else why the load failed.
  const std::string& error() const { return error_; }

 private:
  friend class World;
  bool done_ = false;
  float progress_ = 0;
  int startFrame_ = 0;
  World* world_ = nullptr;
  std::string error_;
  std::string target_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

}  // namespace engine
