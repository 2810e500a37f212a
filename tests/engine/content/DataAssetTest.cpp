/*
 * Checks that a settings asset is read from a JSON file into a typed struct, and that a faulty
 * file yields an error telling what is wrong. A test writes text under the scratch folder's
 * resources directory, then asks Resources for it by bare name; the "type" string picks the
 * registered struct and its Reflect function ties JSON keys to members. The type and the loader
 * must be registered before the first load, which the fixture's constructor does.
 */
#include <gtest/gtest.h>

#include "engine/assets/DataAsset.h"
#include "engine/assets/Resources.h"
#include "engine/core/FieldCodec.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct LevelSettings : DataAsset {
  int loadLevel = 0;
  // Starts as true so that a load which leaves the field alone can be told from one that resets it
  // to false.
  bool isAutoLoadLevel = true;
  std::vector<std::string> keys;
  template <class F>
  static void Reflect(F& f) {
    f.Add("loadLevel", &LevelSettings::loadLevel);
    f.Add("isAutoLoadLevel", &LevelSettings::isAutoLoadLevel);
    f.Add("keys", &LevelSettings::keys);
  }
};

struct DataAssetFixture : ::testing::Test {
  DataAssetFixture() : catalogue(dir.path()), resources(catalogue) {
    DataAssetTypes::Register<LevelSettings>("LevelSettings");
    InstallDataAssetLoader(catalogue);
  }
  // Members are built in declaration order, so dir must precede catalogue, which takes its path,
  // and catalogue must precede resources.
  testing_support::TempDir dir;
  AssetCatalogue catalogue;
  Resources resources;
};

TEST_F(DataAssetFixture, NamedResourceLoadsItsFields) {
  dir.Write("resources/LevelSettings.asset.json",
            R"({"type": "LevelSettings", "fields": {"loadLevel": 3, "keys": ["Room", "Sign"]}})");
  auto r = resources.LoadResourceAs<LevelSettings>("LevelSettings");
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r.value()->loadLevel, 3);
  EXPECT_TRUE(r.value()->isAutoLoadLevel);  // absent fields keep their code defaults
  EXPECT_EQ(r.value()->keys, (std::vector<std::string>{"Room", "Sign"}));
}

struct BadAsset {
  const char* name;
  const char* text;
  const char* message;
};

class BrokenDataAsset : public DataAssetFixture, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(BrokenDataAsset, GivesALocatedError) {
  dir.Write("resources/S.asset.json", GetParam().text);
  auto r = resources.LoadResource("S");
  ASSERT_FALSE(r);
  // The error is searched for a fragment, so a case may stop short, as BadJson does just before
  // the column number.
  EXPECT_NE(r.error().find(GetParam().message), std::string::npos) << r.error();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenDataAsset,
    ::testing::Values(BadAsset{"BadJson", "{\"type\": \"LevelSettings\",\n \"fields\": {\"loadLevel\": }}",
                               "resources/S.asset.json: not valid JSON at line 2, column"},
                      BadAsset{"NoType", R"({"fields": {}})",
                               "resources/S.asset.json: a settings asset needs a \"type\" string"},
                      BadAsset{"UnknownType", R"({"type": "Nope"})", "unknown settings asset type 'Nope'"},
                      BadAsset{"UnknownField", R"({"type": "LevelSettings", "fields": {"loadLevl": 1}})",
                               "resources/S.asset.json: unknown field 'loadLevl'"},
                      BadAsset{"WrongType", R"({"type": "LevelSettings", "fields": {"loadLevel": "3"}})",
                               "field 'loadLevel': expected an integer, got a string"},
                      BadAsset{"BadListElement", R"({"type": "LevelSettings", "fields": {"keys": ["a", 2]}})",
                               "field 'keys': element 1: expected a string, got an integer"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
