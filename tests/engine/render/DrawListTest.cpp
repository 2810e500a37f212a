// What a camera's draw list holds: instanced batches of identical opaque things, blended things one
// by one back to front, and only what the camera can see.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// The members are public because the case lambdas below reach them through a plain
// `DrawListTest&`, which protected access would not allow from a derived test class.
class DrawListTest : public ::testing::Test {
 public:
  DrawListTest() {
    GameObject* cam = w.Make("cam");
    camera = cam->AddComponent<Camera>();
  }
  // Makes one drawable object: the mesh goes to its MeshFilter, the material to its MeshRenderer.
  // Passing the fixture's shared pointers makes several objects share one mesh or material, which
  // is what batching depends on.
  MeshRenderer* Add(const std::string& name, Vec3 pos, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> mat) {
    GameObject* go = w.Make(name);
    go->transform().SetPosition(pos);
    go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::move(mat));
    return r;
  }
  // The viewer is taken from the camera again on each call, so a changed culling mask takes effect
  // at the next build. The same list is reused, and the tests expect each build to replace the
  // earlier result, not add to it.
  const DrawList& Build() {
    list.Build(DrawList::ViewerOf(*camera), w.world());
    return list;
  }

  testing_support::TestWorld w;
  Camera* camera = nullptr;
  DrawList list;
  std::shared_ptr<Mesh> box = Primitives::Get(PrimitiveType::Box);
  std::shared_ptr<Mesh> sphere = Primitives::Get(PrimitiveType::Sphere);
  // Both materials are built with the same defaults and differ only in identity. That alone is
  // enough to keep their users in separate batches.
  std::shared_ptr<Material> fur = std::make_shared<Material>();
  std::shared_ptr<Material> skin = std::make_shared<Material>();
};

TEST_F(DrawListTest, IdenticalStrandsBecomeOneInstancedBatch) {
  // A grid of 50 columns and 60 rows: i = 2999 gives column 49 and row 59, so x = 2.4 and y = 2.9.
  // The grid runs from (-2.5, -3.0) to there, and all of it must be in view or the instance counts
  // below would fall short.
  for (int i = 0; i < 3000; ++i)
    Add("strand", {(i % 50) * 0.1f - 2.5f, (i / 50) * 0.1f - 3.0f, 10}, box, fur);
  Add("body", {0, 0, 10}, sphere, skin);
  Build();
  ASSERT_EQ(list.batches().size(), 2u);
  EXPECT_EQ(list.batches()[0].models.size(), 3000u);
  EXPECT_EQ(list.batches()[0].material, fur.get());
  EXPECT_EQ(list.batches()[1].models.size(), 1u);
  EXPECT_EQ(list.instanceCount(), 3001u);
}

TEST_F(DrawListTest, WhatSplitsABatch) {
  // Each case starts from two boxes that would share a batch, applies `change` to the second, and
  // states how many batches follow and how many instances the first one holds. A renderer that is
  // not drawn leaves one batch with one instance rather than a second batch.
  struct Case {
    const char* name;
    std::function<void(DrawListTest&, MeshRenderer* second)> change;
    std::size_t batches;
    std::size_t firstBatchInstances;
  };
  const Case cases[] = {
      {"nothing", [](DrawListTest&, MeshRenderer*) {}, 1, 2},
      {"another mesh",
       [](DrawListTest& t, MeshRenderer* r) { r->GetComponent<MeshFilter>()->SetSharedMesh(t.sphere); }, 2,
       1},
      {"another material", [](DrawListTest& t, MeshRenderer* r) { r->SetSharedMaterial(t.skin); }, 2, 1},
      {"its own material copy",
       [](DrawListTest&, MeshRenderer* r) {
         // material() gives this renderer a private copy before the colour changes. Colouring the
         // shared material instead would tint both boxes, keep them in one batch and carry over
         // into the later cases.
         r->material()->SetColor({1, 0, 0, 1});
       },
       2, 1},
      {"disabled renderer", [](DrawListTest&, MeshRenderer* r) { r->SetEnabled(false); }, 1, 1},
      {"inactive object", [](DrawListTest&, MeshRenderer* r) { r->gameObject().SetActive(false); }, 1, 1},
  };
  for (const Case& c : cases) {
    MeshRenderer* a = Add("a", {0, 0, 5}, box, fur);
    MeshRenderer* b = Add("b", {1, 0, 5}, box, fur);
    c.change(*this, b);
    Build();
    // This has to be an ASSERT, since front() on an empty list is undefined.
    ASSERT_EQ(list.batches().size(), c.batches) << c.name;
    EXPECT_EQ(list.batches().front().models.size(), c.firstBatchInstances) << c.name;
    // Both boxes go at once, so the next case finds only the camera in the world.
    w.world().DestroyImmediate(&a->gameObject());
    w.world().DestroyImmediate(&b->gameObject());
  }
}

TEST_F(DrawListTest, CopiesOfAnObjectKeepItsCodeBuiltMeshAndBatchWithIt) {
  auto strand = Primitives::Cone(0.5f, 1.0f, 3);
  MeshRenderer* original = Add("strand", {0, 0, 5}, strand, fur);
  GameObject* copy = w->Instantiate(original->gameObject());
  // Comparing shared pointers compares addresses: the copy must refer to the very same mesh, not
  // an equal one. The same holds for the material, and together they let both objects land in one
  // batch.
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), strand);
  EXPECT_EQ(copy->GetComponent<MeshRenderer>()->sharedMaterial(), fur);
  Build();
  ASSERT_EQ(list.batches().size(), 1u);
  EXPECT_EQ(list.batches()[0].models.size(), 2u);
}

TEST_F(DrawListTest, SharedMaterialEditsReachEveryRendererButInstancesStayApart) {
  MeshRenderer* a = Add("a", {0, 0, 5}, box, fur);
  MeshRenderer* b = Add("b", {1, 0, 5}, box, fur);
  fur->SetColor({0, 1, 0, 1});
  EXPECT_EQ(a->sharedMaterial()->color(), (Color{0, 1, 0, 1}));
  // The first material() call copies `fur` and makes the copy this renderer's shared material too,
  // as the last check shows. `fur` was already green by then, so turning the copy red must leave
  // both `fur` and `b` as they were.
  std::shared_ptr<Material> own = a->material();
  EXPECT_NE(own.get(), fur.get());
  EXPECT_EQ(a->material().get(), own.get()) << "the copy is made once";
  own->SetColor({1, 0, 0, 1});
  EXPECT_EQ(fur->color(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(b->sharedMaterial().get(), fur.get());
  EXPECT_EQ(a->sharedMaterial().get(), own.get());
}

TEST_F(DrawListTest, OutOfViewAndMaskedOutAreNotDrawn) {
  Add("ahead", {0, 0, 10}, box, fur);
  Add("behind", {0, 0, -10}, box, fur);
  Add("far left", {-500, 0, 10}, box, fur);
  Add("past far plane", {0, 0, 5000}, box, fur);
  MeshRenderer* layered = Add("layered", {0.5f, 0, 10}, box, fur);
  layered->gameObject().SetLayer(5);
  // Clears bit 5 and leaves the other layers visible; the -1 used further down has all bits set.
  camera->cullingMask = ~(1 << 5);
  Build();
  EXPECT_EQ(list.instanceCount(), 1u);
  // Three boxes fail the view test: behind, far left and past the far plane. The one on the masked
  // layer is neither drawn nor counted as culled.
  EXPECT_EQ(list.culledCount(), 3u);
  camera->cullingMask = -1;
  Build();
  EXPECT_EQ(list.instanceCount(), 2u);
}

TEST_F(DrawListTest, StrandsPointingAwayAreLeftOutWhenTheMaterialAsks) {
  // The camera at the origin looks down +z; strands at z = 10 point towards it, across, and away.
  struct Case {
    const char* name;
    Vec3 up;
  };
  const Case cases[] = {{"towards", {0, 0, -1}},
                        {"across", {1, 0, 0}},
                        {"slightly back", {1, 0, 0.3f}},
                        {"away", {0, 0, 1}},
                        {"mostly away", {0.3f, 0, 1}}};
  for (const Case& c : cases) {
    MeshRenderer* r = Add(c.name, {0, 0, 10}, box, fur);
    // Turns the object's own +Y axis to the case's direction, normalized because the cases give
    // unequal lengths.
    r->transform().SetRotation(math::FromToRotation({0, 1, 0}, math::Normalize(c.up)));
  }
  Build();
  EXPECT_EQ(list.instanceCount(), 5u) << "without the property every strand is drawn";
  // The cosine between each strand's up axis and the direction to the camera is 1 for towards, 0
  // for across, about -0.29 for slightly back, -1 for away and about -0.96 for mostly away. A
  // limit of -0.5 therefore drops the last two, and these do count as culled.
  fur->SetFloat("_FacingCull", -0.5f);
  Build();
  EXPECT_EQ(list.instanceCount(), 3u) << "towards, across and slightly back stay";
  EXPECT_EQ(list.culledCount(), 2u);
}

TEST_F(DrawListTest, BlendedDrawAfterOpaqueBackToFrontByQueue) {
  auto glass = std::make_shared<Material>();
  glass->SetRenderQueue(kQueueTransparent);
  glass->SetFloat("_SrcBlend", 5);
  glass->SetFloat("_DstBlend", 10);
  // Cloned after the blend factors are set, so the overlay blends like the glass and differs only
  // in its queue.
  auto overlay = glass->Clone();
  overlay->SetRenderQueue(kQueueOverlay);
  auto sky = std::make_shared<Material>();
  sky->SetRenderQueue(kQueueBackground);
  Add("overlay near", {0, 0, 2}, box, overlay);
  Add("glass near", {0, 0, 4}, box, glass);
  Add("opaque", {0, 0, 30}, box, fur);
  Add("glass far", {0, 0, 20}, box, glass);
  Add("glass middle", {0.5f, 0, 12}, box, glass);
  Add("background", {0, 0, 25}, box, sky);
  Build();
  std::vector<float> zs;
  // Column 3 of a model matrix is its translation, so the z values tell which object each batch
  // holds.
  for (const DrawBatch& b : list.batches()) zs.push_back(b.models[0][3].z);
  // Queue comes before distance: the background at 25 precedes the opaque box at 30. Within the
  // transparent queue the order is far to near (20, 12, 4), and the overlay comes last although it
  // was added first.
  EXPECT_EQ(zs, (std::vector<float>{25, 30, 20, 12, 4, 2}));
  // The three glass boxes share mesh and material, yet each keeps a batch of its own, because
  // merging would lose the back to front order.
  EXPECT_EQ(list.batches().size(), 6u) << "blended things are never merged";
}

TEST_F(DrawListTest, OpaqueThingsDrawNearestFirstWhateverOrderTheyWereEnabledIn) {
  // An unbatched sprite in an opaque queue used to compare equal to everything, so a far box could be
  // drawn before a near one depending on the input's order.
  auto cardboard = std::make_shared<Material>(ShaderKind::Sprite);
  // Moves the sprite out of its shader's transparent queue, so it has to sort among the opaque
  // boxes.
  cardboard->SetRenderQueue(kQueueGeometry);
  auto tex = std::make_shared<Texture>(4, 4);
  auto sprite = Sprite::Whole(tex, 4.0f);
  struct Thing {
    const char* name;
    float z;
  };
  const std::vector<Thing> things = {{"far box", 30}, {"sprite", 20}, {"near ball", 5}, {"middle box", 12}};
  // Must start in ascending order: next_permutation then visits all 24 orders before it returns
  // false.
  std::vector<int> perm = {0, 1, 2, 3};
  do {
    std::vector<GameObject*> made;
    for (int i : perm) {
      const Thing& t = things[i];
      if (std::string(t.name) == "sprite") {
        GameObject* go = w.Make(t.name);
        go->transform().SetPosition({0, 0, t.z});
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = sprite;
        sr->SetSharedMaterial(cardboard);
        made.push_back(go);
      } else {
        bool ball = std::string(t.name) == "near ball";
        // The far box gets `fur`, the ball and the middle box `skin`, so no two things share both
        // mesh and material. Merged things would give fewer than the four z values expected below.
        made.push_back(&Add(t.name, {0, 0, t.z}, ball ? sphere : box, t.z > 20 ? fur : skin)->gameObject());
      }
    }
    Build();
    std::vector<float> zs;
    for (const DrawBatch& b : list.batches()) zs.push_back(b.models[0][3].z);
    EXPECT_EQ(zs, (std::vector<float>{5, 12, 20, 30}))
        << "enabled as " << perm[0] << perm[1] << perm[2] << perm[3];
    // Clears the world for the next permutation; leftovers would add to its batches.
    for (GameObject* go : made) w.world().DestroyImmediate(go);
  } while (std::next_permutation(perm.begin(), perm.end()));
}

// Both objects have the same queue, material and distance from the camera, so only the order in
// which they were met can decide. DrawsBefore must hold one way only and never for a batch against
// itself, as sorting needs a strict order.
TEST_F(DrawListTest, TiesDrawInTheOrderTheyWereMet) {
  Add("a", {-1, 0, 10}, box, fur);
  Add("b", {1, 0, 10}, sphere, fur);
  Build();
  ASSERT_EQ(list.batches().size(), 2u);
  EXPECT_EQ(list.batches()[0].mesh, box.get());
  EXPECT_FALSE(DrawList::DrawsBefore(list.batches()[0], list.batches()[0])) << "irreflexive";
  EXPECT_TRUE(DrawList::DrawsBefore(list.batches()[0], list.batches()[1]));
  EXPECT_FALSE(DrawList::DrawsBefore(list.batches()[1], list.batches()[0]));
}

TEST_F(DrawListTest, SpritesCarryTheirRectAndPivot) {
  auto tex = std::make_shared<Texture>(200, 100);
  auto sprite = std::make_shared<Sprite>(tex, Rect{50, 0, 100, 50}, Vec2{0, 0}, 100.0f);
  GameObject* go = w.Make("sign");
  go->transform().SetPosition({1, 2, 10});
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = sprite;
  sr->color = {1, 1, 1, 0.5f};
  Build();
  ASSERT_EQ(list.batches().size(), 1u);
  const DrawBatch& b = list.batches()[0];
  EXPECT_TRUE(b.sprite);
  // Offset and size as fractions of the 200 by 100 texture: 50/200, 0/100, 100/200 and 50/100.
  EXPECT_EQ(b.uvRect, Vec4(0.25f, 0, 0.5f, 0.5f));
  EXPECT_EQ(b.tint.a, 0.5f);
  // Pivot at the lower-left corner: the quad (centred on its origin) is moved by half its size.
  Vec3 centre = Vec3(b.models[0] * Vec4(0, 0, 0, 1));
  // At 100 pixels per unit the 100 by 50 pixel rect is 1 by 0.5 units. Half of that added to the
  // position (1, 2) gives (1.5, 2.25).
  EXPECT_NEAR(centre.x, 1.5f, 1e-5f);
  EXPECT_NEAR(centre.y, 2.25f, 1e-5f);
  // No material was assigned, so the sprite falls back to the shared default one.
  EXPECT_EQ(b.material, SpriteRenderer::DefaultMaterial().get());
}

}  // namespace
}  // namespace engine
