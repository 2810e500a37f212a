/*
 * Checks that unloading an unused prefab destroys its template objects but spares instantiated
 * copies, and that an object giving its rotation in two forms is refused. The unload test depends
 * on order: copy the template, drop the handle, unload, then step before looking.
 */
#include "tests/engine/content/ContentFixture.h"

using namespace engine;

namespace contenttest {
namespace {

TEST_F(ContentTest, UnloadedPrefabTakesItsTemplateObjectsWithIt) {
  Write("crate.prefab", R"({"name": "Crate", "children": [{"name": "Lid"}]})");
  Ref<GameObject> root;
  {
    auto loaded = catalogue.LoadAs<PrefabAsset>("crate.prefab");
    ASSERT_TRUE(loaded) << loaded.error();
    // The Ref outlives this block without keeping the prefab in use, so it can show later that the
    // template died.
    root = loaded.value()->root();
  }
  GameObject* copy = w->Instantiate(*root);
  EXPECT_EQ(catalogue.UnloadUnused(), 1u);
  w.Step();
  EXPECT_FALSE(root);
  EXPECT_EQ(w->templateScene().rootCount(), 0);
  EXPECT_EQ(copy->name(), "Crate(Clone)");  // copies live on
  // Loading again builds a fresh template.
  EXPECT_NE(Template("crate.prefab"), nullptr);
}

TEST_F(ContentTest, RotationGivenTwiceIsRefused) {
  Write("twice.prefab", R"({"name": "T", "rotation": [0, 0, 0, 1], "euler": [0, 90, 0]})");
  auto loaded = catalogue.LoadSync("twice.prefab");
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error().find("twice.prefab: object 'T': give either \"rotation\" or \"euler\", not both"),
            std::string::npos)
      << loaded.error();
}

}  // namespace
}  // namespace contenttest
