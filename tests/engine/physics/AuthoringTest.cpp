// Physics components and materials authored in content files, loaded and copied like any component.
#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/ContentLoader.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Layers.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

// Writes JSON prefabs and physic materials into a temporary directory, loads them through an asset
// catalogue, and checks the components that come out. The constructor installs the loaders and
// writes two material files before a test body runs, so prefabs can refer to them by address. Load
// covers prefabs expected to succeed and hands back the template, which a test then instantiates
// into the world and simulates. The table of bad fields calls the catalogue directly, because
// there a failed load is the expected result.
class AuthoringTest : public PhysicsTest {
 public:
  AuthoringTest() {
    InstallContentLoaders(w.world(), catalogue);
    InstallDataAssetLoader(catalogue);
    // Zero friction combined by Minimum stays zero whatever the other surface has, so a collider
    // with this material slides freely over the ground.
    dir.Write("physics/ice.asset.json",
              R"({"type": "PhysicMaterial", "fields": {"dynamicFriction": 0, "staticFriction": 0,
                  "frictionCombine": "Minimum"}})");
    dir.Write("physics/odd.asset.json",
              R"({"type": "PhysicMaterial", "fields": {"frictionCombine": "Sometimes"}})");
  }
  GameObject* Load(const std::string& text) {
    dir.Write("things/thing.prefab", text);
    auto loaded = catalogue.LoadAs<PrefabAsset>("things/thing.prefab");
    // A failed expectation does not end the function, so a failed load still returns null and the
    // caller must check for it.
    EXPECT_TRUE(loaded) << loaded.error();
    return loaded ? loaded.value()->root() : nullptr;
  }
  // Must stay declared before the catalogue: members are initialised in declaration order, and the
  // catalogue is built from this directory's path.
  testing_support::TempDir dir;
  AssetCatalogue catalogue{dir.path()};
};

TEST_F(AuthoringTest, ARunnerPrefabWithBodyCapsuleMaterialAndChildTrigger) {
  GameObject* tmpl = Load(R"({
    "name": "Runner", "layer": "Player", "position": [0, 1, 0],
    "components": [
      {"type": "Rigidbody", "fields": {"mass": 2.5, "useGravity": true, "isKinematic": false,
                                       "constraints": ["FreezeRotation"], "drag": 0.5}},
      {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "direction": 1,
                                             "center": [0, 0, 0], "material": "physics/ice.asset.json"}}
    ],
    "children": [
      {"name": "Razor", "position": [0, 0, 0.6],
       "components": [{"type": "BoxCollider", "fields": {"size": [0.4, 0.4, 0.4], "isTrigger": true}}]}
    ]
  })");
  ASSERT_NE(tmpl, nullptr);
  GameObject* runner = w->Instantiate(*tmpl);
  auto* rb = runner->GetComponent<Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FLOAT_EQ(rb->mass, 2.5f);
  EXPECT_FLOAT_EQ(rb->drag, 0.5f);
  EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezeRotation);
  auto* capsule = runner->GetComponent<CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_FLOAT_EQ(capsule->radius, 0.3f);
  ASSERT_TRUE(capsule->material);
  EXPECT_EQ(capsule->material->frictionCombine, PhysicMaterialCombine::Minimum);
  EXPECT_EQ(capsule->material.address(), "physics/ice.asset.json");
  Collider* razor = runner->transform().Find("Razor")->gameObject().GetComponent<Collider>();
  ASSERT_NE(razor, nullptr);
  EXPECT_TRUE(razor->isTrigger);
  EXPECT_EQ(razor->attachedRigidbody(), rb);

  // The copy simulates: it stands on a floor and its razor meets a post ahead of it.
  Ground();
  GameObject* post = Box("post", Vec3(0, 1, 2), Vec3(0.5f, 0.5f, 0.5f));
  Listen(post);
  // The razor's front is at 0.6 + 0.2 = 0.8 and the post's face at 1.75, so the runner must travel
  // 0.95. With drag 0.5, 40 steps of 0.02 s carry it about 1.3: enough for the razor, but short of
  // the 1.45 at which the capsule itself would hit the post.
  rb->SetVelocity(Vec3(0, 0, 2));
  StepFixed(40);
  EXPECT_EQ(Lines("post:TriggerEnter Razor").size(), 1u) << ::testing::PrintToString(log);
  // Half the authored height of 1.8 is 0.9, so the capsule has dropped 0.1 from its start and
  // rests on y = 0.
  EXPECT_NEAR(runner->transform().position().y, 0.9f, 0.02f);
  // The template itself is never simulated.
  EXPECT_EQ(tmpl->transform().position(), Vec3(0, 1, 0));
}

struct BadField {
  const char* name;
  const char* component;  // the component entry of the prefab
  const char* message;
};

class BadFields : public AuthoringTest, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadFields, NameTheFileObjectAndField) {
  const BadField& c = GetParam();
  dir.Write("things/bad.prefab", std::string(R"({"name": "Crate", "components": [)") + c.component + "]}");
  testing_support::LogCapture capture;
  auto loaded = catalogue.LoadAs<PrefabAsset>("things/bad.prefab");
  ASSERT_FALSE(loaded);
  EXPECT_NE(loaded.error().find("things/bad.prefab"), std::string::npos) << loaded.error();
  EXPECT_NE(loaded.error().find(c.message), std::string::npos) << loaded.error();
}

// The last two cases fail in the referenced material, one absent and one with a bad value, yet the
// error must still name the prefab that asked for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFields,
    ::testing::Values(
        BadField{"UnknownConstraint",
                 R"({"type": "Rigidbody", "fields": {"constraints": ["FreezeEverything"]}})",
                 "unknown constraint \"FreezeEverything\""},
        BadField{"ConstraintBits", R"({"type": "Rigidbody", "fields": {"constraints": 1024}})",
                 "constraint bits 1024 out of range"},
        BadField{"SizeNotAVector", R"({"type": "BoxCollider", "fields": {"size": "big"}})", "size"},
        BadField{"MissingMaterial",
                 R"({"type": "BoxCollider", "fields": {"material": "physics/none.asset.json"}})",
                 "physics/none.asset.json"},
        BadField{"UnknownCombine",
                 R"({"type": "SphereCollider", "fields": {"material": "physics/odd.asset.json"}})",
                 "unknown value \"Sometimes\""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physicstest
