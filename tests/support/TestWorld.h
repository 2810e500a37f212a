#pragma once
// The shared headless test context: a fresh world (fixed frame time, fixed seed) with the engine's
// systems, optionally the content folder and a settings store, fingers a test can move, and the
// scene's state hash.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {
class AssetCatalogue;
class SettingsStore;
}  // namespace engine

namespace testing_support {

class SyntheticFingers;
class TempDir;

struct TestWorldOptions {
  /// Content folder read by the world's catalogue (with every engine loader); empty for none.
  std::string content;
  /// Whether the catalogue also reads the tables and fur layouts the build writes. A scratch copy that
  /// carries its own turns this off, so that a file the test removes stays removed.
  bool builtContent = true;
  /// A settings store, lent to the world (it survives Restart, as on a phone).
  bool settingsStore = false;
  /// The store's file; empty for one in a scratch folder.
  std::string settingsFile;
  /// Seed of the world's random generator (the engine's start-up seed when unset).
  std::optional<std::uint32_t> seed;
};

class TestWorld {
 public:
  TestWorld();
  explicit TestWorld(TestWorldOptions options);
  virtual ~TestWorld();
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  /// The checkout's own content folder (from FURRUN_SOURCE_DIR).
  static std::string ShippedContent();
  /// Copies the shipped content file `path` (below content/) to `to`; false when it cannot be read.
  static bool CopyShippedFile(const std::string& path, const TempDir& dir, const std::string& to);

  engine::World& world() { return *world_; }
  engine::World* operator->() { return world_.get(); }

  /// Ends this world and starts a new one with the same systems, as a new run of the game would find
  /// it: everything the old world owned (objects, services, singletons) is gone.
  virtual void Restart();

  /// Runs `frames` frames of 1/60 s.
  void Step(int frames = 1) { world_->Step(frames); }
  /// Runs frames until `seconds` of unscaled time have passed.
  void RunFor(float seconds) { world_->RunFor(seconds); }
  /// A new root object, optionally under a parent.
  engine::GameObject* Make(const std::string& name, engine::GameObject* parent = nullptr);

  /// Null unless the options asked for them.
  engine::AssetCatalogue* catalogue() { return catalogue_.get(); }
  engine::SettingsStore* store() { return store_.get(); }

  // Fingers, through the same finger input a person's touches take. Each gesture runs its frames and
  // returns once the finger is lifted. Screen pixels, origin lower left.
  /// Down on one frame, up on the next.
  void Tap(engine::Vec2 position, int finger = 0);
  /// Down at `from`, moves in even steps each frame for `seconds`, up at `to`.
  void Drag(engine::Vec2 from, engine::Vec2 to, float seconds, int finger = 0);
  /// Down at `position` for `seconds`, then up.
  void Hold(engine::Vec2 position, float seconds, int finger = 0);
  /// Raw finger events for gestures of a test's own.
  SyntheticFingers& fingers() { return *fingers_; }

  /// See SceneStateHash.
  std::uint64_t StateHash();
  std::string StateText();

 private:
  void Attach();
  void MakeCatalogue();
  int FramesFor(float seconds) const;

  TestWorldOptions options_;
  std::unique_ptr<TempDir> scratch_;
  std::unique_ptr<engine::SettingsStore> store_;
  std::unique_ptr<engine::AssetCatalogue> catalogue_;
  std::unique_ptr<engine::World> world_;
  SyntheticFingers* fingers_ = nullptr;  // owned by the world's finger input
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
  std::vector<std::string> warnings() const;
  std::vector<std::string> lines() const;
  bool HasError(const std::string& fragment) const;

 private:
  int sink_;
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<std::string> errors_;
  std::vector<std::string> warnings_;
};

}  // namespace testing_support
