#pragma once
// The shared headless test context: a fresh world with a fixed seed and helpers to step it.
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace testing_support {

class TestWorld {
 public:
  TestWorld();
  ~TestWorld();

  engine::World& world() { return world_; }
  engine::World* operator->() { return &world_; }

  /// Runs `frames` frames of 1/60 s.
  void Step(int frames = 1) { world_.Step(frames); }
  /// Runs frames until `seconds` of unscaled time have passed.
  void RunFor(float seconds) { world_.RunFor(seconds); }
  /// A new root object, optionally under a parent.
  engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr);

 private:
  engine::World world_;
};

/// A scratch directory removed at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  /// Writes `text` to `name` (creating folders) and returns the full path.
  std::string Write(const std::string& name, const std::string& text) const;

 private:
  std::string path_;
};

/// Collects log lines while alive and keeps them off standard error.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  const std::vector<std::string>& errors() const { return errors_; }
  const std::vector<std::string>& lines() const { return lines_; }
  bool HasError(const std::string& fragment) const;

 private:
  int sink_;
  std::vector<std::string> lines_;
  std::vector<std::string> errors_;
};

}  // namespace testing_support
