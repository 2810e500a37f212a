/*
 * Checks when the catalogue lets go of cached assets. UnloadUnused drops those that nobody outside
 * the cache uses and returns how many it dropped; a shared pointer, a live handle or another asset
 * that holds the asset counts as a user. Release gives up a handle but leaves the asset cached
 * until the next UnloadUnused. The fixture provides a material and a prefab that holds it, and
 * counts the material loads to tell a cached asset from one read again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "tests/engine/assets/AssetTestSupport.h"

namespace {

using engine::Asset;
using engine::AssetCatalogue;
using engine::AssetHandle;

/// An asset holding another one, the way a prefab holds its materials.
struct DependentHolder : Asset {
  // This reference keeps the material in use for as long as the prefab is alive.
  std::shared_ptr<Asset> dependency;
};

class Unload : public ::testing::Test {
 protected:
  Unload() : catalogue(content.root()) {
    content.Write("fur.mat", "fur");
    content.Write("group.prefab", "fur.mat");
    catalogue.RegisterLoader(".mat", TaggedLoader("mat", &materialLoads));
    catalogue.RegisterLoader(
        ".prefab", [](const engine::LoadRequest& request) -> engine::Result<std::shared_ptr<Asset>> {
          auto holder = std::make_shared<DependentHolder>();
          // Loads the fixed address instead of reading the prefab's file, and goes through the
          // catalogue so that the material gets its own cache entry.
          auto dependency = request.catalogue.LoadSync("fur.mat");
          if (!dependency) return engine::Result<std::shared_ptr<Asset>>::Fail(dependency.error());
          holder->dependency = dependency.value();
          return std::shared_ptr<Asset>(holder);
        });
  }

  // Moves asynchronous loads forward; the tests call it before they read a handle's result.
  void Complete() {
    catalogue.Update();
    catalogue.Update();
  }

  ContentDir content;
  AssetCatalogue catalogue;
  int materialLoads = 0;
};

TEST_F(Unload, KeepsAssetsWithOutsideUsersAndDropsTheRest) {
  auto kept = catalogue.LoadSync("fur.mat");
  ASSERT_TRUE(kept.ok()) << kept.error();
  EXPECT_EQ(catalogue.UnloadUnused(), 0u);
  EXPECT_TRUE(catalogue.IsCached("fur.mat"));

  // Watches the asset without counting as a user, so it can show whether the object was really
  // destroyed.
  std::weak_ptr<Asset> watch = kept.value();
  // The result object itself holds a reference, so its pointer has to be cleared before the asset
  // counts as unused.
  kept.value().reset();
  EXPECT_EQ(catalogue.UnloadUnused(), 1u);
  EXPECT_FALSE(catalogue.IsCached("fur.mat"));
  EXPECT_TRUE(watch.expired()) << "the catalogue kept a hidden reference";

  auto again = catalogue.LoadSync("fur.mat");
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ(materialLoads, 2) << "a dropped asset is read again";
}

// No shared pointer is taken here, so the handle alone must keep the asset.
TEST_F(Unload, ALiveHandleKeepsItsAssetCached) {
  AssetHandle handle = catalogue.LoadAsync("fur.mat");
  Complete();
  ASSERT_TRUE(handle.Succeeded());
  EXPECT_EQ(catalogue.UnloadUnused(), 0u);
  EXPECT_TRUE(catalogue.IsCached("fur.mat"));
}

TEST_F(Unload, APendingHandleKeepsAnAlreadyCachedAsset) {
  // The temporary result ends with this statement, leaving the cache as the only owner. The
  // pending handle below is then what protects the asset, and the load count of 1 shows that it
  // was not read again.
  std::weak_ptr<Asset> first = catalogue.LoadSync("fur.mat").value();
  AssetHandle handle = catalogue.LoadAsync("fur.mat");
  EXPECT_EQ(catalogue.UnloadUnused(), 0u);
  Complete();
  EXPECT_EQ(handle.Result(), first.lock());
  EXPECT_EQ(materialLoads, 1);
}

TEST_F(Unload, ReleasedAssetsStayCachedUntilUnloadAndPointersStayUsable) {
  AssetHandle handle = catalogue.LoadAsync("fur.mat");
  Complete();
  std::shared_ptr<TaggedAsset> held = handle.As<TaggedAsset>();
  ASSERT_NE(held, nullptr);
  ASSERT_TRUE(catalogue.Release(handle).ok());

  EXPECT_EQ(catalogue.HandleCount("fur.mat"), 0u);
  EXPECT_TRUE(catalogue.IsCached("fur.mat"));
  // A released handle no longer gives access to the asset, even though the asset is still cached.
  EXPECT_EQ(handle.Result(), nullptr);
  EXPECT_EQ(catalogue.UnloadUnused(), 0u) << "dropped while the caller still holds it";
  EXPECT_EQ(held->text, "fur");
  EXPECT_EQ(catalogue.LoadSync("fur.mat").value(), held) << "the released asset is still the cached one";

  held.reset();
  EXPECT_EQ(catalogue.UnloadUnused(), 1u);
  EXPECT_FALSE(catalogue.IsCached("fur.mat"));
}

// The handle uses the prefab and the prefab uses the material, so nothing can go at first. After
// the release, dropping the prefab frees the material, and the same call must drop that too,
// giving 2. Going through the cache just once could miss the material if it came before the
// prefab.
TEST_F(Unload, DropsAChainOfDependenciesInOneCall) {
  AssetHandle handle = catalogue.LoadAsync("group.prefab");
  Complete();
  ASSERT_TRUE(handle.Succeeded()) << handle.Error();
  std::weak_ptr<Asset> material = handle.As<DependentHolder>()->dependency;
  EXPECT_TRUE(catalogue.IsCached("fur.mat"));

  EXPECT_EQ(catalogue.UnloadUnused(), 0u) << "the prefab's material is in use by the prefab";
  ASSERT_TRUE(catalogue.Release(handle).ok());
  EXPECT_EQ(catalogue.UnloadUnused(), 2u);
  EXPECT_TRUE(material.expired());
  EXPECT_FALSE(catalogue.IsCached("group.prefab"));
  EXPECT_FALSE(catalogue.IsCached("fur.mat"));
}

// A failed load still has a handle that counts until it is released. Nothing was cached for it, so
// UnloadUnused has nothing to drop and returns 0.
TEST_F(Unload, FailedHandlesLeaveNothingBehindOnceReleased) {
  AssetHandle handle = catalogue.LoadAsync("nothing.mat");
  Complete();
  ASSERT_FALSE(handle.Succeeded());
  EXPECT_EQ(catalogue.HandleCount("nothing.mat"), 1u);
  ASSERT_TRUE(catalogue.Release(handle).ok());
  EXPECT_EQ(catalogue.HandleCount("nothing.mat"), 0u);
  EXPECT_EQ(catalogue.UnloadUnused(), 0u);
  EXPECT_FALSE(catalogue.IsCached("nothing.mat"));
}

}  // namespace
