/*
 * Exercises fur layout authoring from a live model through to the written file. The fixture loads
 * a prefab from a small content folder of its own, instantiates it in a headless world and passes
 * the copy to Table::AuthorFurLayout. The resulting records are compared by order, flag and pose,
 * then written, read back and run through the table folder check. The last test builds hierarchies
 * by hand, one without groups and two that must be refused. FURRUN_SOURCE_DIR has to be set,
 * because the fixture path is built from it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/ContentLoader.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "tests/support/TestWorld.h"
#include "tools/lib/FurLayoutAuthoring.h"
#include "tools/lib/TableCheck.h"

namespace {

// Stands in for the renderer's mesh component in the model fixture.
class StrandMeshRenderer : public engine::Component {
  ENGINE_COMPONENT(StrandMeshRenderer, engine::Component)
 public:
  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
  }
};
ENGINE_DEFINE_COMPONENT(StrandMeshRenderer)

struct FurAuthoring : ::testing::Test {
  FurAuthoring() : catalogue(std::string(std::getenv("FURRUN_SOURCE_DIR")) + "/tests/fixtures/furmodel") {
    engine::InstallContentLoaders(w.world(), catalogue);
    // The type has to be registered before Model() loads the prefab that uses it.
    engine::TypeRegistry::Global().Add<StrandMeshRenderer>();
  }
  engine::GameObject* Model() {
    auto prefab = catalogue.LoadAs<engine::PrefabAsset>("FurTestModel.prefab");
    EXPECT_TRUE(prefab) << prefab.error();
    return w->Instantiate(*prefab.value()->root());
  }
  // Declared before the catalogue, so the world is built first and destroyed last; the constructor
  // body then links the two.
  testing_support::TestWorld w;
  engine::AssetCatalogue catalogue;
};

void ExpectNear(const FurInfo& f, engine::Vec3 p, engine::Quat r, engine::Vec3 s) {
  EXPECT_NEAR(f.posX, p.x, 1e-5f);
  EXPECT_NEAR(f.posY, p.y, 1e-5f);
  EXPECT_NEAR(f.posZ, p.z, 1e-5f);
  // q and -q are the same rotation.
  float dot = f.rotateX * r.x + f.rotateY * r.y + f.rotateZ * r.z + f.rotateW * r.w;
  // For unit quaternions the absolute dot product is 1 only when both describe the same rotation.
  EXPECT_NEAR(std::abs(dot), 1.0f, 1e-5f) << f.parent;
  EXPECT_NEAR(f.scaleX, s.x, 1e-6f);
  EXPECT_NEAR(f.scaleY, s.y, 1e-6f);
  EXPECT_NEAR(f.scaleZ, s.z, 1e-6f);
}

TEST_F(FurAuthoring, GroupRecordsFirstNewestFirstThenStrandsInWalkOrder) {
  engine::GameObject* model = Model();
  auto layout = Table::AuthorFurLayout(*model);
  ASSERT_TRUE(layout) << layout.error();
  const auto& furs = layout.value().furs;
  std::vector<std::pair<std::string, char16_t>> got;
  for (const FurInfo& f : furs) got.emplace_back(f.parent, f.flag);
  // Three group records come first, in the reverse of the order in which their strands are walked
  // (bei_3, qita_2, bei_1), followed by seven strand records. A strand under a group names that
  // group as parent, while one under an ordinary node names its grandparent: the strand under
  // "qitaLeg" is recorded under "Legs".
  const std::vector<std::pair<std::string, char16_t>> expected = {
      {"Legs/bei_3", u'p'},
      {"Bip001 Spine/qita_2", u'p'},
      {"Bip001 Spine/bei_1", u'p'},
      {"bei_1", u'b'},
      {"bei_1", u'b'},
      {"bei_1", u'b'},
      {"Bip001 Spine", u'm'},  // "arm_L": not a group, so the third character of its name
      {"qita_2", u'q'},
      {"Legs", u'q'},
      {"bei_3", u'b'}};
  EXPECT_EQ(got, expected);
  // The log has one entry per strand and none for groups. It holds the strand's direct parent, so
  // "arm_L" and "qitaLeg" show up here although their records name the grandparent.
  EXPECT_EQ(layout.value().log,
            (std::vector<std::string>{"bei_1", "bei_1", "bei_1", "arm_L", "qita_2", "qitaLeg", "bei_3"}));

  using engine::math::Euler;
  // Group node: its own local pose.
  ExpectNear(furs[2], {0, 0.2f, -0.1f}, Euler({10, 0, 0}), {1, 1.5f, 1});
  // Group strand: local pose under the group node.
  ExpectNear(furs[4], {-0.1f, 0, 0}, Euler({0, 0, 20}), {1, 1, 1});
  // Other strand: world position in the grandparent's space, parent rotation times its own.
  const float s30 = 0.5f, c30 = std::sqrt(3.0f) / 2;
  // Turning the offset (0, 0.1, 0) by 30 degrees about z gives (-0.05, 0.0866, 0), so the expected
  // position is (0.25, 0.0866, 0).
  ExpectNear(furs[6], {0.3f - 0.1f * s30, 0.1f * c30, 0}, Euler({0, 0, 30}) * Euler({0, 45, 0}), {1, 2, 1});
  ExpectNear(furs[8], {0.1f, -0.2f, 0}, Euler({0, 0, 0}), {1, 1, 1});
}

TEST_F(FurAuthoring, WrittenLayoutReadsBackAndPassesTheCheck) {
  auto layout = Table::AuthorFurLayout(*Model());
  ASSERT_TRUE(layout);
  testing_support::TempDir dir;
  // A file of the same name is already there, so the write must replace its contents for the
  // read-back to match.
  dir.Write("FurTestModel.bytes", "stale");
  auto line = Table::WriteFurLayout(layout.value().furs, dir.path(), "FurTestModel");
  ASSERT_TRUE(line) << line.error();
  // The count covers both kinds of record: 3 groups plus 7 strands.
  EXPECT_EQ(line.value(), dir.File("FurTestModel.bytes") + ",fur:10");
  auto back = FurInfoCfg::LoadBytes(Table::TableFolder(dir.path()), "FurTestModel");
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back.value(), layout.value().furs);
  Table::CheckReport report = Table::CheckTableFolder(dir.path());
  // The folder holds just this layout, so the report as a whole need not be clean; only problems
  // that name the layout count.
  for (const std::string& p : report.problems)
    EXPECT_EQ(p.find("FurTestModel.bytes"), std::string::npos) << p;

  auto refused = Table::WriteFurLayout(layout.value().furs, dir.path(), "../escape");
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().find("refused"), std::string::npos);
}

TEST_F(FurAuthoring, LayoutWithoutGroupsAndBadModels) {
  engine::GameObject* root = w.Make("Plain");
  engine::GameObject* hip = w.Make("Hip", root);
  engine::GameObject* leg = w.Make("LeftLeg", hip);
  engine::GameObject* strand = w.Make("Visual_x", leg);
  strand->AddComponent<StrandMeshRenderer>();
  auto layout = Table::AuthorFurLayout(*root);
  ASSERT_TRUE(layout) << layout.error();
  ASSERT_EQ(layout.value().furs.size(), 1u);
  EXPECT_EQ(layout.value().furs[0].flag, u'f') << "third character of 'LeftLeg'";
  EXPECT_NE(layout.value().furs[0].flag, u'p') << "no group records: the first flag is not 'p'";

  // The strand's parent is the root itself, so there is no grandparent to place it under.
  engine::GameObject* lone = w.Make("Lone");
  engine::GameObject* top = w.Make("Visual_top", lone);
  top->AddComponent<StrandMeshRenderer>();
  auto noGrandparent = Table::AuthorFurLayout(*lone);
  ASSERT_FALSE(noGrandparent);
  EXPECT_NE(noGrandparent.error().find("strand 'Visual_top' under 'Lone' has no grandparent"),
            std::string::npos)
      << noGrandparent.error();

  engine::GameObject* shortRoot = w.Make("R");
  // Here a grandparent exists ("G"), which leaves the two-character parent name as the reason for
  // refusal.
  engine::GameObject* ab = w.Make("ab", w.Make("G", shortRoot));
  w.Make("Visual_s", ab)->AddComponent<StrandMeshRenderer>();
  auto shortName = Table::AuthorFurLayout(*shortRoot);
  ASSERT_FALSE(shortName);
  EXPECT_NE(shortName.error().find("parent name 'ab' has no third character"), std::string::npos)
      << shortName.error();
}

}  // namespace
