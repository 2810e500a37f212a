/*
 * Finds assets by a short name without folder or suffix. Resources joins its folder, the name and
 * each suffix registered with the catalogue, and expects exactly one of the resulting addresses to
 * exist; the catalogue then does the actual load. Resources works on the catalogue it is given, so
 * loaders and cached assets are common to both, and without registered suffixes no name can be
 * found.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Resources.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace {

using engine::AssetCatalogue;
using engine::Resources;

class ResourcesTest : public ::testing::Test {
 protected:
  // Depends on the declaration order of the members: the catalogue needs the content root, and the
  // resources need the catalogue. Reordering them would use a member before it is constructed.
  ResourcesTest() : catalogue(content.root()), resources(catalogue) {
    catalogue.RegisterLoader(".asset.json", TaggedLoader("settings"));
    catalogue.RegisterLoader(".bytes", TaggedLoader("bytes"));
  }

  ContentDir content;
  AssetCatalogue catalogue;
  Resources resources;
};

TEST_F(ResourcesTest, LoadsByNameThroughTheCataloguesLoadersAndCache) {
  content.Write("resources/GMSettings.asset.json", "{\"speed\": 3}");
  content.Write("resources/ui/Theme.bytes", "theme");

  auto settings = resources.LoadResourceAs<TaggedAsset>("GMSettings");
  ASSERT_TRUE(settings.ok()) << settings.error();
  EXPECT_EQ(settings.value()->tag, "settings");
  EXPECT_EQ(settings.value()->text, "{\"speed\": 3}");
  EXPECT_EQ(settings.value()->address(), "resources/GMSettings.asset.json");
  // Loading by full address returns the same object, so a load by name goes into the catalogue's
  // own cache.
  EXPECT_EQ(catalogue.LoadSync("resources/GMSettings.asset.json").value(), settings.value());

  auto theme = resources.LoadResource("ui/Theme");
  ASSERT_TRUE(theme.ok()) << theme.error();
  EXPECT_EQ(std::dynamic_pointer_cast<TaggedAsset>(theme.value())->tag, "bytes");
}

// The file exists, but in another folder, so it must not be found. For "GMSettings" the two
// registered suffixes give two addresses, listed with the longer suffix first.
TEST_F(ResourcesTest, NotFoundListsEveryAddressTried) {
  content.Write("elsewhere/GMSettings.asset.json", "{}");
  auto missing = resources.LoadResource("GMSettings");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "resource 'GMSettings' not found under content root '" +
                                 content.root().string() +
                                 "'; tried 'resources/GMSettings.asset.json', 'resources/GMSettings.bytes'");
}

// Two files fit the name. The longest-suffix rule for choosing a loader does not break the tie
// here; the caller gets an error listing both.
TEST_F(ResourcesTest, RefusesAnAmbiguousName) {
  content.Write("resources/Shared.asset.json", "{}");
  content.Write("resources/Shared.bytes", "x");
  auto both = resources.LoadResource("Shared");
  ASSERT_FALSE(both.ok());
  EXPECT_EQ(
      both.error(),
      "resource 'Shared' is ambiguous: 'resources/Shared.asset.json', 'resources/Shared.bytes' all exist");
}

TEST_F(ResourcesTest, RefusesBadNames) {
  // Lies directly in the content root, where "resources/../Escape" would lead if '..' were
  // followed.
  content.Write("Escape.asset.json", "{}");
  for (std::string name : {"../Escape", "a//b", "\\x"}) {
    auto refused = resources.LoadResource(name);
    ASSERT_FALSE(refused.ok()) << name;
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the reason after it open.
    EXPECT_EQ(refused.error().rfind(
                  "resource '" + name + "' refused: asset address 'resources/" + name + "' refused: ", 0),
              0u)
        << refused.error();
  }
  // An empty name has its own message, with no address in it.
  auto empty = resources.LoadResource("");
  ASSERT_FALSE(empty.ok());
  EXPECT_EQ(empty.error(), "resource name '' refused: it is empty");
}

TEST(Resources, UsesItsFolderAndNeedsRegisteredSuffixes) {
  ContentDir content;
  content.Write("Settings/Audio.asset.json", "{}");
  AssetCatalogue catalogue(content.root());
  Resources custom(catalogue, "Settings");

  auto none = custom.LoadResource("Audio");
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error(), "resource 'Audio' not found: no loader extensions are registered");

  // Registered after the Resources object was built, yet used by the next lookup: the suffixes are
  // not fixed at construction.
  catalogue.RegisterLoader(".asset.json", TaggedLoader("settings"));
  auto found = custom.FindAddress("Audio");
  ASSERT_TRUE(found.ok()) << found.error();
  EXPECT_EQ(found.value(), "Settings/Audio.asset.json");
  EXPECT_TRUE(custom.LoadResource("Audio").ok());
}

}  // namespace
