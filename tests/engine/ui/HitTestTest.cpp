// Which element a pointer hits: draw order, raycast targets, canvas groups, masks and filters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeOf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {

/// Lets pointers through inside one rectangle (in screen pixels): lower and left edges inside,
/// upper and right edges outside. Records the camera it was asked with.
class HoleFilter final : public Component, public ICanvasRaycastFilter {
  ENGINE_COMPONENT(HoleFilter, Component)
 public:
  engine::Rect hole{0, 0, 0, 0};
  mutable int calls = 0;
  // Starts at a value that is neither null nor a real camera, so a recorded null proves the filter
  // was asked. It is only ever compared, never dereferenced.
  mutable const EventCamera* lastCamera = reinterpret_cast<const EventCamera*>(1);
  // Returning false rejects the point, so the pointer falls through to what lies below. The point
  // is turned into world space before the test, so a hole given in pixels fits only while the
  // camera maps pixels onto equal world x and y.
  bool IsRaycastLocationValid(Vec2 p, const EventCamera* camera) const override {
    ++calls;
    lastCamera = camera;
    // Without a camera there is nothing to convert with, so the hole is ignored and each point is
    // accepted.
    if (!camera) return true;
    Vec3 w = camera->ScreenToWorldPoint(p);
    return !hole.Contains({w.x, w.y});
  }
};
ENGINE_DEFINE_COMPONENT(HoleFilter)

namespace {

// Keeps the order of the hits, which is what the tests compare; a hit without an object shows as
// "?".
std::vector<std::string> Names(const std::vector<RaycastResult>& hits) {
  std::vector<std::string> out;
  for (auto& h : hits) out.push_back(h.gameObject ? h.gameObject->name() : "?");
  return out;
}

using Strings = std::vector<std::string>;

class HitTest : public UiFixture {};

TEST_F(HitTest, TopmostFirstInDrawOrder) {
  // Back and Front overlap at the centre; Child sits on Back, drawn after it but before Front.
  Image* back = MakeImage("Back", {0, 0}, {200, 200});
  // Child covers x 280..340, Back 260..460 and Front 310..510, so the probes below at x 360, 310,
  // 285 and 500 each meet a different set.
  MakeImage("Child", {-50, 0}, {60, 60}, &back->gameObject());
  MakeImage("Front", {50, 0}, {200, 200});
  const Vec2 c(360, 640);
  EXPECT_EQ(Names(events().RaycastAll(c)), (Strings{"Front", "Back"}));
  // x 310 is exactly Front's left edge, which counts as inside.
  EXPECT_EQ(Names(events().RaycastAll(c + Vec2(-50, 0))), (Strings{"Front", "Child", "Back"}));
  EXPECT_EQ(Names(events().RaycastAll(c + Vec2(-75, 0))), (Strings{"Child", "Back"}));
  EXPECT_EQ(Names(events().RaycastAll(c + Vec2(140, 0))), (Strings{"Front"}));
  EXPECT_TRUE(events().RaycastAll(c + Vec2(0, 150)).empty());
  // Moving Back last among its siblings puts it (and its child) on top.
  back->transform().SetAsLastSibling();
  EXPECT_EQ(Names(events().RaycastAll(c + Vec2(-50, 0))), (Strings{"Child", "Back", "Front"}));
}

TEST_F(HitTest, HigherSortingOrderCanvasIsOnTopWhateverItsPlaceInTheHierarchy) {
  GameObject* popupRoot = world.Make("Popup Canvas");
  // This canvas comes after the fixture's in the hierarchy and would be on top at equal order
  // anyway. The switch to -1 below is what shows that the sorting order outranks the place.
  popupRoot->AddComponent<Canvas>()->sortingOrder = 5;
  MakeImage("Popup", {0, 0}, {100, 100}, popupRoot);
  MakeImage("Hud", {0, 0}, {100, 100});
  EXPECT_EQ(Names(events().RaycastAll({360, 640})), (Strings{"Popup", "Hud"}));
  popupRoot->GetComponent<Canvas>()->sortingOrder = -1;
  EXPECT_EQ(Names(events().RaycastAll({360, 640})), (Strings{"Hud", "Popup"}));
}

TEST_F(HitTest, CanvasesOfEqualOrderStackInHierarchyOrderAndLeaveWhenDisabled) {
  GameObject* second = world.Make("Second Canvas");
  auto* secondCanvas = second->AddComponent<Canvas>();
  MakeImage("Top", {0, 0}, {100, 100}, second);
  MakeImage("Bottom", {0, 0}, {100, 100});
  EXPECT_EQ(Names(events().RaycastAll({360, 640})), (Strings{"Top", "Bottom"}));
  // Puts this canvas before the fixture's among the roots, which turns the stacking round.
  second->transform().SetAsFirstSibling();
  EXPECT_EQ(Names(events().RaycastAll({360, 640})), (Strings{"Bottom", "Top"})) << "roots reordered";
  // Disabling the canvas component and, further down, deactivating the whole canvas object must
  // both take its elements out of the hits.
  secondCanvas->SetEnabled(false);
  EXPECT_EQ(Names(events().RaycastAll({360, 640})), (Strings{"Bottom"}));
  secondCanvas->SetEnabled(true);
  canvasObject->SetActive(false);
  EXPECT_EQ(Names(events().RaycastAll({360, 640})), (Strings{"Top"}));
  canvasObject->SetActive(true);
  world->DontDestroyOnLoad(second);  // a canvas kept across scene loads still takes pointers
  // Only the number of hits is checked, so the order of a kept canvas against the others is left
  // open.
  EXPECT_EQ(Names(events().RaycastAll({360, 640})).size(), 2u);
  world->Destroy(second);
  world.Step();
  EXPECT_EQ(Names(events().RaycastAll({360, 640})), (Strings{"Bottom"}));
}

TEST_F(HitTest, ElementsThatDoNotTakePointers) {
  struct Case {
    const char* name;
    void (*setup)(Image&);
  } cases[] = {
      {"raycast target off", [](Image& i) { i.raycastTarget = false; }},
      {"graphic disabled", [](Image& i) { i.SetEnabled(false); }},
      {"object inactive", [](Image& i) { i.gameObject().SetActive(false); }},
      {"group not blocking",
       [](Image& i) { i.gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
  };
  MakeImage("Below", {0, 0}, {300, 300});
  for (const Case& c : cases) {
    Image* top = MakeImage(c.name, {0, 0}, {100, 100});
    // Checked before the setup as well, so that the missing hit afterwards can only come from the
    // setup.
    EXPECT_EQ(Names(events().RaycastAll({360, 640})), (Strings{c.name, "Below"})) << c.name << " before";
    c.setup(*top);
    EXPECT_EQ(Names(events().RaycastAll({360, 640})), (Strings{"Below"})) << c.name;
    world->DestroyImmediate(&top->gameObject());
  }
  // Transparent colour still takes the pointer: alpha is a look, not a switch.
  Image* clear = MakeImage("Clear", {0, 0}, {100, 100});
  clear->color.a = 0;
  EXPECT_EQ(Names(events().RaycastAll({360, 640})), (Strings{"Clear", "Below"}));
}

TEST_F(HitTest, CanvasGroupsReachEveryDescendantUnlessOneIgnoresItsParents) {
  GameObject* panel = Rect("Panel", {0, 0}, {400, 400});
  auto* group = panel->AddComponent<CanvasGroup>();
  // Row has no graphic and never shows up in the hits; it only puts a level between the group and
  // Deep.
  MakeImage("Deep", {0, 0}, {50, 50}, Rect("Row", {0, 0}, {200, 200}, panel));
  EXPECT_EQ(Names(events().RaycastAll({360, 640})), (Strings{"Deep"}));
  group->blocksRaycasts = false;
  EXPECT_TRUE(events().RaycastAll({360, 640}).empty());
  auto* own = world->Find("Canvas/Panel/Row")->AddComponent<CanvasGroup>();
  // Row's own group stops the parent's setting from reaching Deep, although the panel still does
  // not block raycasts.
  own->ignoreParentGroups = true;
  EXPECT_EQ(Names(events().RaycastAll({360, 640})), (Strings{"Deep"}));
  // The panel's blocksRaycasts stays false and Row listens to its parents again, so Deep is hit
  // only because the panel's group is disabled.
  group->SetEnabled(false);
  own->ignoreParentGroups = false;
  EXPECT_EQ(Names(events().RaycastAll({360, 640})), (Strings{"Deep"})) << "a disabled group has no say";
}

TEST_F(HitTest, RectMaskClipsHitsOnItsChildren) {
  GameObject* view = Rect("View", {0, 0}, {100, 100});
  view->AddComponent<RectMask2D>();
  // Row covers y 670..770 and the view ends at y 690. The point at 680 is in both, while 720 is on
  // the row but outside the mask.
  MakeImage("Row", {0, 80}, {100, 100}, view);  // half of it sticks out above the view
  EXPECT_EQ(Names(events().RaycastAll({360, 680})), (Strings{"Row"}));
  EXPECT_TRUE(events().RaycastAll({360, 720}).empty()) << "outside the mask";
}

TEST_F(HitTest, RaycastFilterPassesPointsInItsHoleToWhatLiesBelow) {
  MakeImage("Button below", {0, 0}, {400, 400});
  // Drawn last and as large as the screen, so it is the top hit wherever its filter does not
  // reject the point.
  Image* overlay = MakeImage("Overlay", {0, 0}, {720, 1280});
  auto* filter = overlay->gameObject().AddComponent<HoleFilter>();
  filter->hole = {300, 600, 100, 50};  // x 300..400, y 600..650
  struct Case {
    Vec2 p;
    const char* top;
  } cases[] = {
      {{350, 620}, "Button below"},                              // inside the hole
      {{300, 600}, "Button below"},                              // lower-left corner: inside
      {{300, 649.9f}, "Button below"}, {{400, 620}, "Overlay"},  // right edge: outside
      {{350, 650}, "Overlay"},                                   // upper edge: outside
      {{299.9f, 620}, "Overlay"},      {{100, 100}, "Overlay"},
  };
  for (const Case& c : cases) {
    auto hits = events().RaycastAll(c.p);
    // Stops the test here, because front() on an empty list is undefined.
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject->name(), c.top) << c.p.x << "," << c.p.y;
  }
  EXPECT_EQ(filter->lastCamera, canvas->eventCamera());
  // Rules out that both cameras above are null, which would make them equal without proving
  // anything.
  EXPECT_NE(filter->lastCamera, nullptr);
}

TEST_F(HitTest, FiltersAboveTheElementCountAndOverlayCanvasesHaveNoEventCamera) {
  GameObject* panel = Rect("Panel", {0, 0}, {400, 400});
  auto* filter = panel->AddComponent<HoleFilter>();
  // The hole covers the whole screen, so the filter rejects each point on it as long as it gets a
  // camera.
  filter->hole = {0, 0, 720, 1280};
  MakeImage("Icon", {0, 0}, {50, 50}, panel);
  EXPECT_TRUE(events().RaycastAll({360, 640}).empty()) << "the parent's filter rejects the point";
  // In this mode the filter gets a null camera and accepts the point, so Icon is hit although the
  // hole has not changed.
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  EXPECT_EQ(Names(events().RaycastAll({360, 640})), (Strings{"Icon"}));
  EXPECT_EQ(filter->lastCamera, nullptr);
}

TEST_F(HitTest, FingerDownOverUiIsFlaggedAndIsPointerOverGameObjectFollowsThePointer) {
  MakeImage("Panel", {0, 0}, {100, 100});
  std::vector<bool> overGui;
  // The flag is recorded once for each finger that lands, so the move off the panel adds no entry.
  ScopedConnection c = world->GetSystem<InputSystem>()->fingers().onFingerDown.Connect(
      [&](const Finger& f) { overGui.push_back(f.isOverGui); });
  Down({360, 640});
  world.Step();
  EXPECT_TRUE(events().IsPointerOverGameObject());
  Move({100, 100});
  world.Step();
  EXPECT_FALSE(events().IsPointerOverGameObject());
  Up({100, 100});
  // This finger lands outside the panel, which covers x 310..410, and gives the second entry,
  // false.
  Down({100, 100}, 1);
  world.Step();
  EXPECT_EQ(overGui, (std::vector<bool>{true, false}));
}

TEST_F(HitTest, LayoutIsCurrentWhenThePointerArrives) {
  Image* img = MakeImage("Moved", {0, 0}, {100, 100});
  // Lets one frame run with the image in the centre, so a raycast that relied on that frame's
  // layout would miss it below.
  world.Step();
  // Moved and resized in game code just before the finger lands, with no frame in between.
  img->rectTransform().SetAnchoredPosition({-300, 0});
  EXPECT_EQ(Names(events().RaycastAll({60, 640})), (Strings{"Moved"}));
  // Measured from the canvas centre: 360 + 300 = 660.
  img->transform().SetLocalPosition({300, 0, 0});
  EXPECT_EQ(Names(events().RaycastAll({660, 640})), (Strings{"Moved"}));
  // Half of 720 x 1280, so the canvas scale drops to 0.5: the image is now at x 180 + 300 × 0.5 =
  // 330, y 320.
  Screen::SetSize(360, 640);
  EXPECT_EQ(Names(events().RaycastAll({330, 320})), (Strings{"Moved"})) << "after a screen resize";
}

}  // namespace
}  // namespace engine::ui_test
