/*
 * Checks how game code loads assets by address: the address is completed with the suffix of the
 * requested type, then the asset is returned at once or handed to a callback on a later frame. The
 * fixture opens a catalogue over a scratch folder, and the loads find it without being given it.
 * Failures give null and an error line, and the handle counts show that finished loads hold
 * nothing open.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/BytesAsset.h"
#include "engine/runtime/DefaultLoaders.h"
#include "game/common/Common.h"
#include "tests/support/TestWorld.h"

using engine::BytesAsset;
using engine::PrefabAsset;
using game::Common;
using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::TestWorld;

namespace {

struct SuffixCase {
  const char* path;
  bool autoSuffix;
  const char* prefabAddress;
};

std::ostream& operator<<(std::ostream& os, const SuffixCase& c) {
  return os << "'" << c.path << "' " << (c.autoSuffix ? "auto" : "as is");
}

class CatalogueSuffixRule : public ::testing::TestWithParam<SuffixCase> {};

TEST_P(CatalogueSuffixRule, PrefabsGetTheirSuffixOnlyWhenMissing) {
  const SuffixCase& c = GetParam();
  EXPECT_EQ(Common::CatalogueAddress<PrefabAsset>(c.path, c.autoSuffix), c.prefabAddress);
  // Types without a suffix keep the address as given.
  EXPECT_EQ(Common::CatalogueAddress<BytesAsset>(c.path, c.autoSuffix), c.path);
}

// The suffix counts as present wherever it stands in the address, not only at the end, so
// "a.prefab/Coin" stays as it is. An empty path is not special and becomes just ".prefab".
INSTANTIATE_TEST_SUITE_P(Table, CatalogueSuffixRule,
                         ::testing::Values(SuffixCase{"ui/Coin", true, "ui/Coin.prefab"},
                                           SuffixCase{"ui/Coin.prefab", true, "ui/Coin.prefab"},
                                           SuffixCase{"ui/Coin", false, "ui/Coin"},
                                           SuffixCase{"a.prefab/Coin", true, "a.prefab/Coin"},
                                           SuffixCase{"", true, ".prefab"}));

TEST(CatalogueSuffixRule, EachLoadableTypeHasItsOwnSuffix) {
  EXPECT_EQ(Common::CatalogueAddress<engine::Material>("Materials/fur", true), "Materials/fur.mat");
  EXPECT_EQ(Common::CatalogueAddress<engine::Sprite>("Textures/blade", true), "Textures/blade.png");
  EXPECT_EQ(Common::CatalogueAddress<engine::SpriteAtlas>("ui/Icons", true), "ui/Icons.spriteatlas");
  // Another type's suffix already in the address does not stop this type's.
  EXPECT_EQ(Common::CatalogueAddress<engine::Material>("fx.png/glow", true), "fx.png/glow.mat");
  EXPECT_EQ(Common::CatalogueAddress<engine::Sprite>("Textures/blade.png", true), "Textures/blade.png");
}

// A content folder with one prefab and one plain file; the newest live catalogue serves game loads.
class CatalogueLoad : public ::testing::Test {
 protected:
  // The files are written before the catalogue opens the folder, and the loaders must be installed
  // before a test can load a prefab.
  CatalogueLoad() {
    dir.Write("content/ui/Coin.prefab", R"({"name": "Coin", "components": []})");
    dir.Write("content/data/level.bytes", "raw");
    catalogue = std::make_unique<engine::AssetCatalogue>(dir.File("content"));
    engine::InstallDefaultLoaders(w.world(), *catalogue);
  }

  // Members are destroyed in reverse order: the catalogue goes first, while the world its loaders
  // were installed with and the folder it reads still exist.
  TempDir dir;
  TestWorld w;
  std::unique_ptr<engine::AssetCatalogue> catalogue;
};

TEST_F(CatalogueLoad, SyncLoadAddsTheSuffixAndGivesTheTemplate) {
  auto coin = Common::LoadFromCatalogue<PrefabAsset>("ui/Coin", true);
  ASSERT_NE(coin, nullptr);
  ASSERT_NE(coin->root(), nullptr);
  EXPECT_EQ(coin->root()->name(), "Coin");
  // The full address leads to the same object as the short one, so the second load shares the
  // first asset instead of making another.
  EXPECT_EQ(Common::LoadFromCatalogue<PrefabAsset>("ui/Coin.prefab", true), coin);
  // The synchronous load keeps no handle open, even though the asset is still in use here.
  EXPECT_EQ(catalogue->HandleCount("ui/Coin.prefab"), 0u);
  // Asking for a suffix has no effect on this type, which has none, so the address must be given
  // in full.
  auto bytes = Common::LoadFromCatalogue<BytesAsset>("data/level.bytes", true);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes->text(), "raw");
}

struct FailureCase {
  const char* name;
  const char* path;
  bool autoSuffix;
  const char* error;  // fragment of the one error line
};

std::ostream& operator<<(std::ostream& os, const FailureCase& c) { return os << c.name; }

// CatalogueLoad is already a gtest Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class CatalogueLoadFailure : public CatalogueLoad, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CatalogueLoadFailure, SyncGivesNullWithALineNamingTheAddress) {
  const FailureCase& c = GetParam();
  LogCapture log;
  EXPECT_EQ(Common::LoadFromCatalogue<PrefabAsset>(c.path, c.autoSuffix), nullptr);
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_TRUE(log.HasError(c.error)) << log.errors()[0];
}

TEST_P(CatalogueLoadFailure, AsyncCompletesWithNullOnALaterFrame) {
  const FailureCase& c = GetParam();
  LogCapture log;
  int calls = 0;
  // Starts as a real object, so that null at the end proves the callback delivered it.
  std::shared_ptr<PrefabAsset> got = std::make_shared<PrefabAsset>(nullptr);
  Common::LoadAsyncFromCatalogue<PrefabAsset>(
      c.path,
      [&](std::shared_ptr<PrefabAsset> asset) {
        ++calls;
        got = asset;
      },
      c.autoSuffix);
  // A failed load must still complete, and exactly once, so a caller that waits for its callback
  // is not left hanging.
  w.Step(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, nullptr);
  EXPECT_TRUE(log.HasError(c.error));
}

// Each row fails for its own reason: no such file even with the suffix added, a prefab that exists
// only under its full address, and a file that loads but as bytes instead of a prefab.
INSTANTIATE_TEST_SUITE_P(Table, CatalogueLoadFailure,
                         ::testing::Values(FailureCase{"Missing", "ui/Gem", true, "'ui/Gem.prefab'"},
                                           FailureCase{"SuffixOff", "ui/Coin", false, "'ui/Coin'"},
                                           FailureCase{"WrongType", "data/level.bytes", false,
                                                       "not of the requested type"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatalogueLoad, AsyncDeliversOnALaterFrameThenReleasesTheHandle) {
  std::vector<int> deliveredOnFrame;
  std::shared_ptr<PrefabAsset> got;
  // No suffix argument is passed, yet the handle is counted under "ui/Coin.prefab": the
  // asynchronous load adds the suffix by default.
  Common::LoadAsyncFromCatalogue<PrefabAsset>("ui/Coin", [&](std::shared_ptr<PrefabAsset> asset) {
    deliveredOnFrame.push_back(w->time().frameCount);
    got = asset;
    EXPECT_EQ(catalogue->HandleCount("ui/Coin.prefab"), 1u);  // still held while the callback runs
  });
  // The callback must not run inside the call itself, so callers can finish their own setup first.
  EXPECT_TRUE(deliveredOnFrame.empty());
  int startFrame = w->time().frameCount;
  w.Step(4);
  ASSERT_EQ(deliveredOnFrame.size(), 1u);
  EXPECT_GT(deliveredOnFrame[0], startFrame);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(got->root()->name(), "Coin");
  EXPECT_EQ(catalogue->HandleCount("ui/Coin.prefab"), 0u);
  // Released, yet the asset stays usable while held.
  catalogue->UnloadUnused();
  // The shared pointer in got keeps the asset and its template alive after the catalogue has let
  // go of them.
  ASSERT_NE(got->root(), nullptr);
  EXPECT_EQ(got->root()->name(), "Coin");
}

TEST(CatalogueAbsent, LoadsWithoutACatalogueGiveNullAndSayWhy) {
  // The test needs a process with no live catalogue, so one left open by an earlier test would
  // stop it here.
  ASSERT_EQ(engine::AssetCatalogue::Current(), nullptr);
  LogCapture log;
  EXPECT_EQ(Common::LoadFromCatalogue<PrefabAsset>("ui/Coin", true), nullptr);
  bool called = false;
  Common::LoadAsyncFromCatalogue<PrefabAsset>("ui/Coin",
                                              [&](std::shared_ptr<PrefabAsset>) { called = true; });
  // Without a catalogue the callback is never called, unlike a failed load, which completes with
  // null. A caller cannot count on it to learn of this case; only the log tells.
  EXPECT_FALSE(called);
  EXPECT_EQ(log.errors().size(), 2u);
  EXPECT_TRUE(log.HasError("no asset catalogue is open"));
}

}  // namespace
