#pragma once
// The shipped ranking board under a screen canvas: the shared game test context over a scratch content
// folder with a name table written by the test, and a real settings store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Canvas.h"
#include "game/boot/tables/TableCodec.h"
#include "game/retention/RankUI.h"
#include "tests/support/GameTestContext.h"
#include "tests/support/TestWorld.h"
#include "tools/lib/TableWriter.h"

namespace ranktest {

/// Tuning where the place formula is linear: each gold coin past baseNum is one place.
struct Tuning {
  int max = 1000;
  float baseNum = 100;
  float multiple = 1;
  float index = 1;
};

class RankFixture : public ::testing::Test {
 protected:
  RankFixture() : world(Options(dir)) {
    CopyContent("UI/RankBoard.prefab");
    CopyContent("ui/UI Sprite Atlas.spriteatlas");
    WriteNames(64);
    canvas = world.Make("Canvas");
    canvas->AddComponent<engine::Canvas>();
  }
  static testing_support::GameTestOptions Options(const testing_support::TempDir& dir) {
    std::filesystem::create_directories(dir.File("content"));
    return {.content = dir.File("content"),
            .builtContent = false,
            .settingsFile = dir.File("settings.db"),
            .startServices = false,
            .seed = 1234};
  }

  /// Copies a shipped content file (path below content/) into the scratch content.
  void CopyContent(const std::string& path) {
    ASSERT_TRUE(testing_support::TestWorld::CopyShippedFile(path, dir, "content/" + path)) << path;
  }
  /// A name table of `count` names "N0", "N1", ...
  void WriteNames(int count) {
    std::vector<Table::Name> rows;
    for (int i = 0; i < count; ++i) rows.push_back({"N" + std::to_string(i)});
    WriteNames(rows);
  }
  /// The shipped name table, from its readable source.
  void WriteShippedNames() {
    const char* root = std::getenv("FURRUN_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    std::ifstream in(std::string(root) + "/content/tables/src/Name.json");
    ASSERT_TRUE(in);
    auto rows = Table::RowsFromJson<Table::Name>(nlohmann::json::parse(in));
    ASSERT_TRUE(rows.ok()) << rows.error();
    WriteNames(rows.value());
  }
  void WriteNames(const std::vector<Table::Name>& rows) {
    auto bytes = Table::EncodeTable(rows);
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    testing_support::WriteBytes(dir.Write("content/tables/Name.bytes", ""),
                                std::string(bytes.value().begin(), bytes.value().end()));
  }
  /// The player's place and total as a previous settlement left them.
  void Store(int place, int total) {
    engine::Prefs::SetInt(game::RankUI::kRankLevelKey, place);
    engine::Prefs::SetInt(game::RankUI::kTotalRewardKey, total);
  }
  int StoredPlace() { return engine::Prefs::GetInt(game::RankUI::kRankLevelKey, -1); }
  int StoredTotal() { return engine::Prefs::GetInt(game::RankUI::kTotalRewardKey, -1); }

  /// The shipped board, tuned, built (its Start has run).
  game::RankUI* OpenBoard(const Tuning& tuning = {}) {
    auto prefab = world.catalogue()->LoadAs<engine::PrefabAsset>("UI/RankBoard.prefab");
    EXPECT_TRUE(prefab.ok()) << prefab.error();
    if (!prefab.ok()) return nullptr;
    engine::GameObject* board = world->Instantiate(*prefab.value()->root(), &canvas->transform());
    auto* rank = board->GetComponent<game::RankUI>();
    rank->max = tuning.max;
    rank->baseNum = tuning.baseNum;
    rank->multiple = tuning.multiple;
    rank->index = tuning.index;
    world.Step();
    return rank;
  }

  testing_support::TempDir dir;
  testing_support::GameTestContext world;
  engine::GameObject* canvas = nullptr;
};

/// The text of a row part, or "<none>".
inline std::string TextOf(const engine::Ref<engine::Text>& label) { return label ? label->text : "<none>"; }
inline bool Shown(const engine::Ref<engine::Text>& label) {
  return label && label->gameObject().activeInHierarchy();
}

}  // namespace ranktest
