#pragma once
// A headless game start: the shared game test context on a scratch content folder with the start-up
// scenes and a settings asset written by the test, a settings store, the stand-in services once the test
// starts them, and a clock for the ad pacing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/AssetCatalogue.h"
#include "game/boot/GMSettings.h"
#include "game/boot/LoadManager.h"
#include "game/services/GameAd.h"
#include "game/services/SdkHelper.h"
#include "tests/support/GameTestContext.h"
#include "tests/support/TestWorld.h"

namespace gametest {

struct ABKey {
  std::string key;
  std::string def = "Default";
  bool enabled = true;
};

class StartupFixture : public ::testing::Test {
 protected:
  // Everything the start-up keeps for the run belongs to the world, so each test starts afresh.
  StartupFixture()
      : world({.content = dir.path(),
               .builtContent = false,
               .settingsFile = dir.File("settings.db"),
               .startServices = false,
               .seed = std::nullopt,
               .fixedClock = true}) {}

  /// A new run on the same content and settings store: a fresh world without services.
  void NewRun() { world.Restart(); }
  engine::AssetCatalogue& catalogue() { return *world.catalogue(); }

  /// Writes resources/GMSettings.asset.json with these A/B keys.
  void WriteSettings(const std::vector<ABKey>& keys) {
    std::string list;
    for (const auto& k : keys) {
      list += std::string(list.empty() ? "" : ", ") + R"({"key": ")" + k.key + R"(", "def": ")" + k.def +
              R"(", "enabled": )" + (k.enabled ? "true" : "false") + "}";
    }
    dir.Write("resources/GMSettings.asset.json",
              R"({"type": "GMSettings", "fields": {"ABTestInfos": [)" + list + "]}}");
    // Forget the asset read before, as a new run would.
    game::GMSettings::Reset();
    game::LoadManager::ResetABTestDirt();
    catalogue().UnloadUnused();
  }
  /// Copies a shipped scene into the scratch content. The main scene is written as a bare stand-in:
  /// start-up only needs it to exist, and its shipped content needs more than these tests link.
  void CopyScene(const std::string& name) {
    if (name == "GameScene") {
      dir.Write("scenes/GameScene.scene", R"({"objects": [{"name": "Main Camera", "tag": "MainCamera"}]})");
      return;
    }
    CopyContent("scenes/" + name + ".scene");
  }
  /// Copies a shipped content file (path below content/) into the scratch content.
  void CopyContent(const std::string& path) {
    ASSERT_TRUE(testing_support::TestWorld::CopyShippedFile(path, dir, path)) << path;
  }
  sdk::Services& Start(const sdk::ServicesConfig& config) { return world.StartServices(config); }
  sdk::Services& services() { return world.services(); }
  sdk::EventLog& events() { return world.events(); }
  std::vector<std::string> Values(const char* service, const char* event, const char* field) {
    std::vector<std::string> out;
    for (const auto& e : events().Find(service, event)) out.push_back(e[field].get<std::string>());
    return out;
  }
  void RunFor(float seconds) { world.RunFor(seconds); }
  std::string ActiveScene() { return world->activeScene().name(); }

  testing_support::TempDir dir;
  testing_support::GameTestContext world;
  double& clock = world.clock;
};

}  // namespace gametest
