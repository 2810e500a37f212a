/*
 * Checks that object nesting is capped at kMaxObjectDepth for prefabs, scenes and prefabs placed
 * inside others, and that far deeper files give an error rather than a crash. Chain builds the
 * nested JSON text, and Depth measures a loaded tree by climbing its parents, so the boundary case
 * is checked on real objects.
 */
#include <gtest/gtest.h>

#include "tests/engine/content/ContentFixture.h"

namespace {

using contenttest::ContentTest;

// A chain of `levels` objects named "o", the innermost optionally a placed prefab.
std::string Chain(int levels, const std::string& innermost = R"({"name": "o"})") {
  std::string node = innermost;
  // Each pass wraps the text once, so Chain(3) puts two objects around the innermost one, and
  // levels counts that one too.
  for (int i = 1; i < levels; ++i) node = R"({"name": "o", "children": [)" + node + "]}";
  return node;
}

int Depth(const engine::GameObject* go) {
  int depth = 0;
  for (const engine::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent()) ++depth;
  return depth;
}

TEST_F(ContentTest, ObjectsNestUpToTheLimitAndDeeperFilesAreRefusedWithoutCrashing) {
  Write("ok.prefab", Chain(engine::kMaxObjectDepth));
  Write("deep.prefab", Chain(10000));
  Write("scenes/deep.scene", R"({"objects": [)" + Chain(10000) + "]}");
  Write("half.prefab", Chain(200));
  // 99 wrappers plus the 200 levels of half.prefab come to 299, so the limit has to count across
  // the placed file.
  Write("placed.prefab", Chain(100, R"({"prefab": "half.prefab"})"));

  engine::GameObject* ok = Template("ok.prefab");
  ASSERT_NE(ok, nullptr);
  engine::GameObject* leaf = ok;
  while (!leaf->transform().children().empty()) leaf = &leaf->transform().children()[0]->gameObject();
  EXPECT_EQ(Depth(leaf), engine::kMaxObjectDepth);

  testing_support::LogCapture quiet;
  const std::string limit = std::to_string(engine::kMaxObjectDepth);
  auto deep = catalogue.LoadAs<engine::PrefabAsset>("deep.prefab");
  ASSERT_FALSE(deep);
  EXPECT_EQ(
      deep.error(),
      "asset 'deep.prefab' failed to load: deep.prefab: object 'o/o/o/.../o/o': objects nest deeper than " +
          limit + " levels");
  auto placed = catalogue.LoadAs<engine::PrefabAsset>("placed.prefab");
  ASSERT_FALSE(placed);
  EXPECT_NE(placed.error().find("prefab 'half.prefab' placed here nests objects deeper than " + limit),
            std::string::npos)
      << placed.error();
  auto scene = w.world().LoadScene("deep");
  ASSERT_FALSE(scene);
  EXPECT_NE(scene.error().find("scenes/deep.scene: object 'o/o/o/.../o/o': objects nest deeper"),
            std::string::npos)
      << scene.error();
}

}  // namespace
