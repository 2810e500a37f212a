/*
 * Loads prefabs whose component has an asset field and checks what the field ends up holding, or
 * which error comes back. The fixture writes files to a temporary directory and reads them through
 * a catalogue rooted there. The component type must be registered before a prefab that names it is
 * loaded, which the fixture's constructor takes care of.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetRef.h"
#include "engine/assets/BytesAsset.h"
#include "engine/assets/ContentLoader.h"
#include "engine/assets/Prefab.h"
#include "engine/core/TypeOf.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class TableHolder : public Component {
  ENGINE_COMPONENT(TableHolder, Component)
 public:
  AssetRef<BytesAsset> table;
  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    // The string is the key that prefab files use under "fields", and it reappears in error
    // messages.
    f.Add("table", &TableHolder::table);
  }
};
ENGINE_DEFINE_COMPONENT(TableHolder)

struct AssetRefFixture : ::testing::Test {
  AssetRefFixture() : catalogue(dir.path()) {
    InstallContentLoaders(w.world(), catalogue);
    TypeRegistry::Global().Add<TableHolder>();
  }
  // Declaration order matters: the catalogue is built from the directory's path, and as the last
  // member it is destroyed before the world and the directory.
  testing_support::TempDir dir;
  testing_support::TestWorld w;
  AssetCatalogue catalogue;
};

TEST_F(AssetRefFixture, FieldLoadsTheAssetAndCopiesShareIt) {
  dir.Write("tables/levels.bytes", "\x01\x02\x03");
  dir.Write(
      "holder.prefab",
      R"({"name": "H", "components": [{"type": "TableHolder", "fields": {"table": "tables/levels.bytes"}}]})");
  auto prefab = catalogue.LoadAs<PrefabAsset>("holder.prefab");
  ASSERT_TRUE(prefab) << prefab.error();
  GameObject* copy = w->Instantiate(*prefab.value()->root());
  auto* holder = copy->GetComponent<TableHolder>();
  ASSERT_TRUE(holder->table);
  EXPECT_EQ(holder->table->bytes(), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(holder->table.address(), "tables/levels.bytes");
  // Comparing pointers shows that instantiating shares the loaded asset; equal bytes alone would
  // also fit a second copy.
  EXPECT_EQ(holder->table.get(), prefab.value()->root()->GetComponent<TableHolder>()->table.get());
}

TEST_F(AssetRefFixture, MissingOrWrongAssetNamesTheField) {
  dir.Write("a.prefab",
            R"({"name": "H", "components": [{"type": "TableHolder", "fields": {"table": "nope.bytes"}}]})");
  // A valid prefab that does exist, so the second failure can only come from its type, not from a
  // missing file.
  dir.Write("plain.prefab", R"({"name": "P"})");
  dir.Write("b.prefab",
            R"({"name": "H", "components": [{"type": "TableHolder", "fields": {"table": "plain.prefab"}}]})");
  auto a = catalogue.LoadSync("a.prefab");
  ASSERT_FALSE(a);
  // The message walks from object to component to field, so the faulty entry can be found in a
  // large file.
  EXPECT_NE(
      a.error().find("object 'H': component 'TableHolder': field 'table': asset 'nope.bytes' not found"),
      std::string::npos)
      << a.error();
  auto b = catalogue.LoadSync("b.prefab");
  ASSERT_FALSE(b);
  EXPECT_NE(b.error().find("field 'table': asset 'plain.prefab' is not of the field's type"),
            std::string::npos)
      << b.error();
}

}  // namespace
