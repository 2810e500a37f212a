#pragma once
// The shared headless test context: a fresh world with a fixed seed and helpers to step it.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace testing_support {

class TestWorld {
 public:
  TestWorld();
  ~TestWorld();

  engine::World& world() { return *world_; }
  engine::World* operator->() { return world_.get(); }

  /// Ends this world and starts a new one with the same systems, as a new run of the game would find
  /// it: everything the old world owned (objects, services, singletons) is gone.
  void Restart();

  /// Runs `frames` frames of 1/60 s.
  void Step(int frames = 1) { world_->Step(frames); }
  /// Runs frames until `seconds` of unscaled time have passed.
  void RunFor(float seconds) { world_->RunFor(seconds); }
  /// A new root object, optionally under a parent.
  engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr);

 private:
  std::unique_ptr<engine::World> world_;
};

/// A scratch directory removed at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string operator/(const std::string& name) const { return File(name); }
  /// Writes `text` to `name` (creating folders) and returns the full path.
  std::string Write(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

/// The whole file as bytes; empty when it cannot be read.
std::string ReadBytes(const std::string& path);
/// Replaces the file's contents; throws when it cannot be written.
void WriteBytes(const std::string& path, const std::string& bytes);

/// Collects log lines while alive and keeps them off standard error. Safe to log into from any thread.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::vector<std::string> errors() const;
  std::vector<std::string> lines() const;
  bool HasError(const std::string& fragment) const;

 private:
  int sink_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<std::string> errors_;
};

}  // namespace testing_support
