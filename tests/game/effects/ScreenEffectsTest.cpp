// The curtain, the hole-cut overlay and the see-through occluders.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HoleShader.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/effects/HoleMgr.h"
#include "game/effects/MaskCamera.h"
#include "game/effects/UISceneTransition.h"
#include "tests/support/TestWorld.h"

namespace {

using game::HoleMgr;
using game::MaskCamera;
using game::UISceneTransition;
using testing_support::TestWorld;

// The new rectangle is a child of `parent`, so `pos` is an offset within the parent and not a
// screen position. HoleTest depends on this: its overlay and its holes share the canvas as parent,
// and their numbers can therefore be compared directly.
engine::GameObject* UiRect(TestWorld& w, const std::string& name, engine::GameObject* parent,
                           engine::Vec2 pos, engine::Vec2 size) {
  engine::GameObject* go = w.Make(name, parent);
  engine::RectTransform& rt = engine::RectTransform::Of(*go);
  rt.SetAnchoredPosition(pos);
  rt.SetSizeDelta(size);
  return go;
}

class CurtainTest : public ::testing::Test {
 protected:
  /// A curtain canvas like the main scene's: a backdrop and an opening.
  UISceneTransition* MakeCurtain(const std::string& canvasName) {
    // Each call builds a whole separate canvas, so a test can create a second curtain beside the
    // first. The returned component sits on the "Transition" child, one level below the canvas;
    // code that needs the canvas has to go through the parent.
    engine::GameObject* canvas = w.Make(canvasName);
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* t = w.Make("Transition", canvas);
    engine::RectTransform& rt = engine::RectTransform::Of(*t);
    // Anchors in opposite corners with a zero size delta stretch the rectangle over the whole
    // canvas.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    engine::GameObject* bg = w.Make("Bg", t);
    auto* bgImage = bg->AddComponent<engine::Image>();
    engine::GameObject* mask = w.Make("Mask", t);
    auto* maskRect = &engine::RectTransform::Of(*mask);
    // The object is off while the component is added and its two fields are filled, and goes on
    // only afterwards, so activation finds `bg` and `maskTf` set. After that switch the tests
    // expect the curtain to have turned itself off again, so callers get an inactive but ready
    // object.
    t->SetActive(false);
    auto* curtain = t->AddComponent<UISceneTransition>([&](UISceneTransition& c) {
      c.bg = bgImage;
      c.maskTf = maskRect;
    });
    t->SetActive(true);
    return curtain;
  }
  TestWorld w;
};

// Follows one run along its time line. Closing takes about 0.82 s, then the loader callback fires,
// and opening takes as long again, which puts the finish at about 1.64 s. The samples are taken at
// 0.4 s, 0.85 s and 1.75 s: halfway closed, just after the loader, and after the end.
TEST_F(CurtainTest, ClosesCallsTheLoaderUnderCoverAndOpensAgain) {
  UISceneTransition* curtain = MakeCurtain("Curtain");
  ASSERT_EQ(UISceneTransition::ins(), curtain);
  EXPECT_FALSE(curtain->gameObject().activeSelf());
  EXPECT_EQ(curtain->bg->color.a, 0);
  EXPECT_EQ(curtain->maskTf->sizeDelta().x, curtain->maskTf->sizeDelta().y);
  EXPECT_GT(curtain->maskTf->sizeDelta().y, 1280) << "at full scale the opening exceeds the screen";

  // -1 marks a callback that has not run. The check that `finishedAt` is still below zero at 0.85
  // s proves that opening has not been reported early.
  float loadedAt = -1, finishedAt = -1;
  float start = w->time().time;
  curtain->ShowTransitionEffect([&] { loadedAt = w->time().time - start; },
                                [&] { finishedAt = w->time().time - start; });
  EXPECT_TRUE(curtain->gameObject().activeSelf());
  w.RunFor(0.4f);
  EXPECT_EQ(curtain->bg->color.a, 1);
  // The opening shrinks from scale 1 to 0 in about 0.82 s. At 0.4 s an even pace leaves 1 - 0.4 /
  // 0.82, about 0.51, which is within the tolerance. The backdrop must already be opaque by then.
  EXPECT_NEAR(curtain->maskTf->transform().localScale().x, 0.5f, 0.05f);
  w.RunFor(0.45f);
  EXPECT_NEAR(loadedAt, 0.82f, 0.03f);
  EXPECT_LT(finishedAt, 0);
  EXPECT_NEAR(curtain->maskTf->transform().localScale().x, 0, 0.05f);
  w.RunFor(0.9f);
  EXPECT_NEAR(finishedAt, 1.64f, 0.04f);
  EXPECT_EQ(curtain->bg->color.a, 0);
  EXPECT_FALSE(curtain->gameObject().activeSelf());
  // The scale has to end at exactly 1, since the next run closes from there.
  EXPECT_EQ(curtain->maskTf->transform().localScale(), engine::Vec3(1));
}

// Two curtains exist for a moment. The one made first stays the instance, and the later one takes
// its entire canvas with it when it goes, not just its own object.
TEST_F(CurtainTest, SurvivesSceneLoadsAndASecondCopyRemovesItself) {
  UISceneTransition* first = MakeCurtain("Curtain");
  engine::Scene* kept = first->transform().root().gameObject().scene();
  EXPECT_NE(kept, &w->activeScene()) << "the curtain's canvas is kept across scene loads";
  UISceneTransition* copy = MakeCurtain("Scene's own curtain");
  // The handle is taken before the step because `copy` must not be followed once its canvas is
  // destroyed. `alive()` can still be asked afterwards.
  engine::Ref<engine::GameObject> copyCanvas(&copy->transform().parent()->gameObject());
  w.Step();
  EXPECT_EQ(UISceneTransition::ins(), first);
  EXPECT_FALSE(copyCanvas.alive());
  first->ShowTransitionEffect({}, {});
  // 1.8 s is longer than a full run of about 1.64 s, so the surviving curtain has closed and
  // opened once by the next check.
  w.RunFor(1.8f);
  EXPECT_EQ(UISceneTransition::ins(), first);
}

// Both callbacks are passed empty, and the curtain must still reach its end and switch itself off.
// A curtain stuck halfway would remain active and keep covering the screen.
TEST_F(CurtainTest, EmptyListenersAreAllowed) {
  UISceneTransition* curtain = MakeCurtain("Curtain");
  curtain->ShowTransitionEffect({}, {});
  w.RunFor(1.8f);
  EXPECT_FALSE(curtain->gameObject().activeSelf());
}

// A 400 by 400 overlay and its holes are siblings on one canvas. Slot values are fractions of the
// overlay, counted from its lower left corner, so an edge at offset p from the centre becomes (p +
// 200) / 400.
class HoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    canvas = w.Make("Canvas");
    canvas->AddComponent<engine::Canvas>();
    overlay = UiRect(w, "Overlay", canvas, {0, 0}, {400, 400});
    overlay->AddComponent<engine::Image>();
    holes = overlay->AddComponent<HoleMgr>();
    w.Step();
  }
  engine::Image* Hole(engine::Vec2 pos, engine::Vec2 size, bool withSprite = false) {
    engine::GameObject* go = UiRect(w, "Hole", canvas, pos, size);
    auto* image = go->AddComponent<engine::Image>();
    if (withSprite) {
      // The sprite takes an 8 by 8 piece of a 16 by 16 texture, so its UV rectangle cannot be all
      // zeros. That is what tells it apart from a hole without a sprite.
      auto tex = std::make_shared<engine::Texture>(16, 16);
      image->SetSprite(std::make_shared<engine::Sprite>(tex, engine::Rect{0, 0, 8, 8}));
    }
    return image;
  }
  // Reads back what HoleMgr wrote into its material. `k` counts from 1 to 4, while the list given
  // to SetHoles starts at 0.
  engine::Vec4 Slot(const char* prefix, int k) {
    return holes->_material->GetVector(engine::HoleProperty(prefix, k));
  }

  TestWorld w;
  engine::GameObject* canvas = nullptr;
  engine::GameObject* overlay = nullptr;
  HoleMgr* holes = nullptr;
};

TEST_F(HoleTest, SlotsHoldTheHoleRectanglesInOverlaySpace) {
  EXPECT_EQ(holes->gameObject().GetComponent<engine::Image>()->material(), holes->_material);
  std::vector<engine::Ref<engine::Image>> list;
  list.emplace_back(Hole({-100, -100}, {100, 100}, true));
  list.emplace_back(Hole({100, 100}, {50, 50}));
  holes->SetHoles(list);
  w.Step();
  engine::Vec4 r1 = Slot("_HoleRect", 1);
  // The first hole is centred at -100 and 100 wide, so it runs from -150 to -50. This gives 50 /
  // 400 = 0.125 and 150 / 400 = 0.375, stored as left, bottom, right, top.
  EXPECT_NEAR(r1.x, 0.125f, 1e-4f);
  EXPECT_NEAR(r1.y, 0.125f, 1e-4f);
  EXPECT_NEAR(r1.z, 0.375f, 1e-4f);
  EXPECT_NEAR(r1.w, 0.375f, 1e-4f);
  EXPECT_NE(Slot("_HoleUv", 1), engine::Vec4(0));
  EXPECT_EQ(Slot("_HoleUv", 2), engine::Vec4(0)) << "a hole without a sprite cuts with no UV";
  // The second hole starts at 100 - 25 = 75, and 275 / 400 = 0.6875.
  EXPECT_NEAR(Slot("_HoleRect", 2).x, 0.6875f, 1e-4f);
  EXPECT_EQ(Slot("_HoleRect", 3), engine::Vec4(0));
  EXPECT_EQ(Slot("_HoleRect", 4), engine::Vec4(0));
  // The overlay is cut there and drawn elsewhere.
  EXPECT_EQ(engine::HoleCoverage(*holes->_material, {0.2f, 0.2f}), 0);
  // 0.5 lies between the first hole's far edge at 0.375 and the second one's near edge at 0.6875,
  // so neither cuts there.
  EXPECT_EQ(engine::HoleCoverage(*holes->_material, {0.5f, 0.5f}), 1);
}

TEST_F(HoleTest, ClicksPassThroughHolesFromTheirLowerLeftEdgesOnly) {
  engine::Image* hole = Hole({0, 0}, {100, 100});
  holes->SetHoles({hole});
  w.Step();
  engine::Rect r = engine::RectTransform::Of(hole->gameObject()).worldRect();
  engine::EventCamera camera;
  struct Case {
    engine::Vec2 p;
    bool overlayTakesIt;
  };
  // A hole is half open: points on its left and bottom edges pass through, while points on its
  // right and top edges stay with the overlay. Two holes that touch would therefore not both claim
  // the shared edge.
  const Case cases[] = {{{r.x, r.y + 10}, false},
                        {{r.x + 10, r.y}, false},
                        {{r.x + r.width, r.y + 10}, true},
                        {{r.x + 10, r.y + r.height}, true},
                        {{r.x + r.width / 2, r.y + 5}, false},
                        {{r.x - 1, r.y + 10}, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(holes->IsRaycastLocationValid(c.p, &camera), c.overlayTakesIt) << c.p.x << ", " << c.p.y;
  }
  // The point is well inside the hole, so only the missing camera can make the overlay take the
  // click.
  EXPECT_TRUE(holes->IsRaycastLocationValid({r.x + 10, r.y + 10}, nullptr)) << "no event camera: taken";
  // An empty list must also drop the earlier hole; the same point let clicks through a moment ago.
  holes->SetHoles({});
  EXPECT_TRUE(holes->IsRaycastLocationValid({r.x + 10, r.y + 10}, &camera));
}

TEST_F(HoleTest, AFifthHoleIsIgnored) {
  std::vector<engine::Ref<engine::Image>> list;
  // The centres are 60 apart and each hole is 20 wide, so the four do not overlap and every slot
  // gets its own rectangle.
  for (int i = 0; i < 4; ++i) list.emplace_back(Hole({-150.0f + 60 * i, -150}, {20, 20}));
  engine::Image* fifth = Hole({150, 150}, {20, 20});
  list.emplace_back(fifth);
  holes->SetHoles(list);
  w.Step();
  for (int k = 1; k <= 4; ++k) EXPECT_NE(Slot("_HoleRect", k), engine::Vec4(0)) << k;
  engine::Rect r = engine::RectTransform::Of(fifth->gameObject()).worldRect();
  engine::EventCamera camera;
  // The point is inside the fifth rectangle. The overlay can take the click only if that hole was
  // left out of the click test too, and not just out of the material.
  EXPECT_TRUE(holes->IsRaycastLocationValid({r.x + 5, r.y + 5}, &camera));
  EXPECT_EQ(engine::HoleCoverage(*holes->_material, {0.9f, 0.9f}), 1);
}

// The camera is at z -10 and the target is left where it was made. The walls at -4 and -7 both
// stand on the line between them, so one look along it has to find two occluders, not just the
// nearest.
class MaskCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* cam = w.Make("Camera");
    cam->transform().SetPosition({0, 0, -10});
    target = w.Make("Target");
    mask = cam->AddComponent<MaskCamera>([this](MaskCamera& m) { m.Target = &target->transform(); });
    a = Wall("Wall A", -4);
    b = Wall("Wall B", -7);
  }
  engine::GameObject* Wall(const char* name, float z) {
    engine::GameObject* go = w.Make(name);
    go->transform().SetPosition({0, 0, z});
    go->AddComponent<engine::MeshFilter>();
    // Each wall gets a material object of its own, so a change on one cannot show up on the other
    // through sharing.
    go->AddComponent<engine::MeshRenderer>(
        [](engine::MeshRenderer& r) { r.SetSharedMaterials({std::make_shared<engine::Material>()}); });
    go->AddComponent<engine::BoxCollider>();
    return go;
  }
  static float Alpha(engine::GameObject* go) {
    // Reads the renderer's own material. The shared one is checked separately and must keep its
    // alpha of 1.
    return go->GetComponent<engine::Renderer>()->material()->color().a;
  }
  static float Mode(engine::GameObject* go) {
    return go->GetComponent<engine::Renderer>()->material()->GetFloat("_Mode");
  }
  TestWorld w;
  engine::GameObject* target = nullptr;
  engine::GameObject* a = nullptr;
  engine::GameObject* b = nullptr;
  MaskCamera* mask = nullptr;
};

TEST_F(MaskCameraTest, OccludersTurnSeeThroughAndAreRestoredWhenClear) {
  auto shared = a->GetComponent<engine::Renderer>()->sharedMaterial();
  w.Step(2);
  EXPECT_NEAR(Alpha(a), 0.4f, 1e-4f);
  EXPECT_NEAR(Alpha(b), 0.4f, 1e-4f);
  EXPECT_EQ(Mode(a), 3.0f);
  EXPECT_EQ(mask->colliderObject.size(), 2u);
  EXPECT_EQ(shared->color().a, 1) << "the shared material is left alone";
  // 20 units sideways takes wall A off the line of sight while wall B stays on it, so restoring
  // one wall must not restore the other.
  a->transform().SetPosition({20, 0, -4});
  w.Step(2);
  EXPECT_NEAR(Alpha(a), 1.0f, 1e-4f);
  EXPECT_EQ(Mode(a), 0.0f);
  EXPECT_NEAR(Alpha(b), 0.4f, 1e-4f);
}

TEST_F(MaskCameraTest, OnlyTheNamedLayersTurnSeeThrough) {
  // Set before the first step, so wall A has not been faded under the default setting, with which
  // the previous test sees both walls fade.
  mask->maskLayers = {"Obstacle"};
  b->SetLayer(engine::Layers::NameToLayer("Obstacle"));
  w.Step(2);
  EXPECT_NEAR(Alpha(a), 1.0f, 1e-4f);
  EXPECT_NEAR(Alpha(b), 0.4f, 1e-4f);
}

}  // namespace
