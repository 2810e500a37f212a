#pragma once
// The main scene's world headless on a scratch copy of the shipped content (tables included), to which
// a test may add files: the shared game test context (stand-in phone services, a settings store, a
// fixed clock) on that copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/render/RenderSettings.h"
#include "game/boot/GMSettings.h"
#include "game/boot/LoadManager.h"
#include "game/level/GameController.h"
#include "game/profile/DataManager.h"
#include "game/profile/UserModel.h"
#include "tests/support/BuiltContent.h"
#include "tests/support/GameTestContext.h"
#include "tests/support/ScriptedTap.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

/// Copies the shipped content folder and what the build made of it into `dir`/content and returns that path
/// ("" when the shipped tables have not been built yet).
inline std::string CopyShippedContent(const TempDir& dir) {
  const char* source = std::getenv("FURRUN_SOURCE_DIR");
  if (!source) return "";
  std::filesystem::path from = std::filesystem::path(source) / "content";
  std::filesystem::path built = std::filesystem::path(FURRUN_GENERATED_CONTENT_DIR) / "tables";
  if (!std::filesystem::exists(built / "LevelCfg.bytes")) return "";
  std::filesystem::path to = std::filesystem::path(dir.path()) / "content";
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
  std::filesystem::copy(
      built, to / "tables",
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  // The pictures the build draws from their recipes, when it has drawn them.
  std::filesystem::path drawn = std::filesystem::path(FURRUN_GENERATED_CONTENT_DIR) / "Textures";
  if (std::filesystem::exists(drawn)) {
    std::filesystem::copy(
        drawn, to / "Textures",
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  }
  return to.string();
}

/// The context's options for a scratch copy at `root` (the empty `dir` while the tables are not built).
inline GameTestOptions ShippedCopyOptions(const TempDir& dir, const std::string& root,
                                          const sdk::ServicesConfig& config) {
  return {.content = root.empty() ? dir.path() : root,
          .builtContent = false,  // the copy carries the built tables; a file a test removes stays gone
          .settingsFile = dir.File("settings.db"),
          .services = config,
          .seed = std::nullopt,
          .fixedClock = true};
}

class ShippedContentFixture : public ::testing::Test {
 protected:
  explicit ShippedContentFixture(sdk::ServicesConfig config = {})
      : root(CopyShippedContent(dir)), world(ShippedCopyOptions(dir, root, config)) {}
  void SetUp() override {
    FURRUN_NEED_BUILT_CONTENT("tables/LevelCfg.bytes");
    ASSERT_FALSE(root.empty()) << "FURRUN_SOURCE_DIR names the source tree (ctest sets it)";
  }

  engine::AssetCatalogue& catalogue() { return *world.catalogue(); }
  sdk::Services& services() { return world.services(); }

  /// Writes a content file (path below the content folder).
  void Write(const std::string& path, const std::string& text) {
    dir.Write("content/" + path, text);
    catalogue().UnloadUnused();
  }
  /// Replaces the shipped A/B default of `key` (e.g. "Room" = "ODO").
  void SetAb(const std::string& key, const std::string& value) {
    std::string text = ReadBytes(root + "/resources/GMSettings.asset.json");
    std::string from = "\"key\": \"" + key + "\", \"def\": \"";
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << key;
    auto end = text.find('"', at + from.size());
    text.replace(at + from.size(), end - at - from.size(), value);
    // Forgotten before the write, so the catalogue lets go of the old asset too.
    game::GMSettings::Reset();
    game::LoadManager::ResetABTestDirt();
    Write("resources/GMSettings.asset.json", text);
  }

  /// The controller's state, or Ready while there is no controller.
  game::GameController::GameState State() {
    game::GameController* c = game::GameController::ins(world.world());
    return c ? c->GetState() : game::GameController::GameState::Ready;
  }
  /// Loads the main scene and steps (up to `maxFrames`) until the level waits for its first touch.
  game::GameController* LoadMainScene(int maxFrames) {
    auto loaded = world->LoadScene("GameScene");
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    for (int i = 0; i < maxFrames && State() != game::GameController::GameState::None; ++i) world.Step();
    return game::GameController::ins(world.world());
  }
  void Tap(float x, float y) { ScriptedTap(world, x, y); }
  void RunFor(float seconds) { world.RunFor(seconds); }

  TempDir dir;
  std::string root;
  GameTestContext world;
};

}  // namespace testing_support
