#pragma once
// The results screens on a scratch copy of the shipped content with the stand-in phone services and
// a settings store: panels alone under a canvas, or the main scene with the shipped runner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Prefab.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SettingsStore.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/DefaultLoaders.h"
#include "engine/ui/Canvas.h"
#include "game/GameTypes.h"
#include "game/boot/Common.h"
#include "game/boot/DataManager.h"
#include "game/boot/GMSettings.h"
#include "game/boot/LoadManager.h"
#include "game/boot/UserModel.h"
#include "game/level/FindSeam.h"
#include "game/level/GameController.h"
#include "game/runner/Player.h"
#include "game/services/UtcClock.h"
#include "sdk/Services.h"
#include "tests/support/ScriptedTap.h"
#include "tests/support/TestWorld.h"

namespace resultstest {

class ResultsFixture : public ::testing::Test {
 protected:
  explicit ResultsFixture(sdk::ServicesConfig config = {})
      : root(CopyShippedContent()), catalogue(root.empty() ? dir.path() : root) {
    ResetProcess();
    game::RegisterGameTypes(engine::TypeRegistry::Global());
    engine::InstallDefaultLoaders(world.world(), catalogue);
    game::UtcClock::SetSource([] { return 1'700'000'000.0; });
    EXPECT_TRUE(store.Open(dir.File("settings.db")));
    engine::Prefs::SetStore(&store);
    services = std::make_unique<sdk::Services>(world.world(), config);
  }
  ~ResultsFixture() override {
    services.reset();
    engine::Prefs::SetStore(nullptr);
    game::UtcClock::SetSource({});
    ResetProcess();
  }
  void SetUp() override {
    if (root.empty()) GTEST_SKIP() << "the shipped tables are built by the full build";
  }

  std::string CopyShippedContent() {
    const char* source = std::getenv("FURRUN_SOURCE_DIR");
    if (!source) return "";
    std::filesystem::path built = std::filesystem::path(FURRUN_GENERATED_CONTENT_DIR) / "tables";
    if (!std::filesystem::exists(built / "LevelCfg.bytes")) return "";
    std::filesystem::path to = std::filesystem::path(dir.path()) / "content";
    std::filesystem::copy(std::filesystem::path(source) / "content", to,
                          std::filesystem::copy_options::recursive);
    std::filesystem::copy(
        built, to / "tables",
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    return to.string();
  }
  static void ResetProcess() {
    game::GMSettings::Reset();
    game::LoadManager::ResetABTestDirt();
    game::UserModel::Dispose();
    game::DataManager::ResetLevelCounters();
    game::GameController::isOpenPropUI = false;
    game::GameController::isOpenSkinUI = false;
    game::GameController::scrollToSkinId = -1;
    engine::RenderSettings::Reset();
  }
  /// Replaces the shipped A/B default of `key` (e.g. "Room" = "DCO").
  void SetAb(const std::string& key, const std::string& value) {
    std::string text = testing_support::ReadBytes(root + "/resources/GMSettings.asset.json");
    std::string from = "\"key\": \"" + key + "\", \"def\": \"";
    auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << key;
    auto end = text.find('"', at + from.size());
    text.replace(at + from.size(), end - at - from.size(), value);
    game::GMSettings::Reset();
    game::LoadManager::ResetABTestDirt();
    dir.Write("content/resources/GMSettings.asset.json", text);
    catalogue.UnloadUnused();
  }

  /// A screen canvas with a panel template instantiated under it; `init` runs before it wakes.
  engine::GameObject* OpenPanel(const std::string& address,
                                const std::function<void(engine::GameObject&)>& init = {}) {
    if (!canvas) {
      canvas = world.Make("Canvas");
      canvas->AddComponent<engine::Canvas>();
    }
    auto prefab = catalogue.LoadAs<engine::PrefabAsset>(address);
    EXPECT_TRUE(prefab.ok()) << prefab.error();
    if (!prefab.ok()) return nullptr;
    if (init) return world->Instantiate(*prefab.value()->root(), &canvas->transform(), init);
    return world->Instantiate(*prefab.value()->root(), &canvas->transform());
  }
  /// The level result a finished level leaves.
  static void SetCounters(int gain, int wait, int mult) {
    game::DataManager::SetLevelGainGold(gain);
    game::DataManager::SetLevelWaitToGainGold(wait);
    game::DataManager::SetGoldMult(mult);
  }
  template <class T>
  T* Below(engine::GameObject* root, const std::string& name) {
    engine::Transform* t = root ? game::Common::seekChildByName(&root->transform(), name) : nullptr;
    return t ? t->gameObject().GetComponent<T>() : nullptr;
  }
  engine::GameObject* Child(engine::GameObject* root, const std::string& name) {
    engine::Transform* t = root ? game::Common::seekChildByName(&root->transform(), name) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }
  static int Gold() { return game::UserModel::Instance().Gold(); }

  /// Loads the main scene with the shipped runner; steps until the level waits for its first touch.
  game::GameController* StartMainScene() {
    auto loaded = world->LoadScene("GameScene");
    EXPECT_TRUE(loaded.ok()) << loaded.error();
    for (int i = 0; i < 240 && State() != game::GameController::GameState::None; ++i) world.Step();
    player = game::FindSeam<game::Player>(world.world());
    return game::GameController::ins();
  }
  game::GameController::GameState State() {
    game::GameController* c = game::GameController::ins();
    return c ? c->GetState() : game::GameController::GameState::Ready;
  }
  void Tap(float x, float y) { testing_support::ScriptedTap(world, x, y); }
  void RunFor(float seconds) { world.RunFor(seconds); }

  testing_support::TempDir dir;
  std::string root;
  engine::AssetCatalogue catalogue;
  testing_support::TestWorld world;
  engine::SettingsStore store;
  std::unique_ptr<sdk::Services> services;
  engine::GameObject* canvas = nullptr;
  game::Player* player = nullptr;
};

}  // namespace resultstest
