// Canvas scaling, anchors, pivots and how the layout and the Transform stay in step.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Screen.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

// Checks each side on its own, so a failure shows which value is off, and `what` tells apart the
// rows of a table. The tolerance absorbs float rounding from scaling.
void ExpectRect(const engine::Rect& r, float x, float y, float w, float h, const std::string& what) {
  EXPECT_NEAR(r.x, x, 1e-3f) << what;
  EXPECT_NEAR(r.y, y, 1e-3f) << what;
  EXPECT_NEAR(r.width, w, 1e-3f) << what;
  EXPECT_NEAR(r.height, h, 1e-3f) << what;
}

// Match 0 takes the width ratio and 1 the height ratio, against a 720 x 1280 reference. In
// between, the blend is geometric: 720 x 2560 has ratios 1 and 2, and at 0.5 the expected scale is
// the square root of 2, where a plain average would give 1.5.
TEST(CanvasScale, MatchesWidthHeightOrABlendOfThem) {
  struct Case {
    int w, h;
    float match, scale;
  } cases[] = {
      {720, 1280, 0, 1.0f},     {540, 960, 0, 0.75f},  {540, 960, 1, 0.75f},   {1080, 2340, 0, 1.5f},
      {1080, 2340, 1, 1.828125f}, {1080, 1920, 0.5f, 1.5f}, {720, 2560, 0.5f, std::sqrt(2.0f)},
  };
  for (const Case& c : cases) {
    float s = Canvas::ScaleFactorFor({static_cast<float>(c.w), static_cast<float>(c.h)}, {720, 1280}, c.match);
    EXPECT_NEAR(s, c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
  }
}

TEST(CanvasScale, RootRectangleCoversTheScreenAtEverySize) {
  struct Case {
    int w, h;
  } cases[] = {{540, 960}, {720, 1280}, {1080, 2340}, {400, 300}};
  for (const Case& c : cases) {
    // Declared before the world, so the screen has its size when the canvas is created and the
    // world is destroyed first.
    ScreenSize size(c.w, c.h);
    testing_support::TestWorld world;
    auto* canvas = world.Make("Canvas")->AddComponent<Canvas>();
    world.Step();
    std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    ExpectRect(canvas->rectTransform().worldRect(), 0, 0, static_cast<float>(c.w), static_cast<float>(c.h), what);
    // The world rectangle is in screen pixels, while rect() is in canvas units, so the two differ
    // by the scale factor. At 540 x 960 and scale 0.75 the canvas measures 720 x 1280 units.
    // Dividing by the reported factor keeps the check valid for 400 x 300 too, whose proportions
    // differ from the reference.
    float s = canvas->scaleFactor();
    EXPECT_NEAR(canvas->rectTransform().rect().width, static_cast<float>(c.w) / s, 1e-3f) << what;
    EXPECT_NEAR(canvas->rectTransform().rect().height, static_cast<float>(c.h) / s, 1e-3f) << what;
  }
}

TEST(CanvasScale, FollowsAScreenResizeOnTheNextFrame) {
  ScreenSize size(720, 1280);
  testing_support::TestWorld world;
  GameObject* root = world.Make("Canvas");
  root->AddComponent<Canvas>();
  GameObject* corner = world.Make("Corner", root);
  auto& rt = RectTransform::Of(*corner);
  // With anchors and pivot all in the upper right, an anchored position of zero puts the element's
  // own corner on the canvas corner. At scale 1 that gives x = 720 - 100 = 620 and y = 1280 - 50 =
  // 1230.
  rt.SetAnchors({1, 1}, {1, 1});
  rt.SetPivot({1, 1});
  rt.SetSizeDelta({100, 50});
  world.Step();
  ExpectRect(rt.worldRect(), 620, 1230, 100, 50, "before");
  Screen::SetSize(540, 960);
  // The new size is checked only after a step, in which the canvas takes up the new scale.
  world.Step();
  // Scale 0.75: the corner element keeps its place at the top right and shrinks with the canvas.
  ExpectRect(rt.worldRect(), 540 - 75, 960 - 37.5f, 75, 37.5f, "after");
}

class AnchorTest : public UiFixture {};

TEST_F(AnchorTest, AnchorsPivotsPositionsAndSizesPlaceTheRectangle) {
  // A 400 x 200 parent whose lower-left corner is at (100, 300) on a 720 x 1280 screen (scale 1).
  GameObject* parent = Rect("Parent", {-60, -240}, {400, 200});
  // The size is added to the span between the anchors, so it is the full size only when they
  // coincide. The inset row spans the whole parent and adds -20, giving 400 - 20 = 380 by 200 - 20
  // = 180. The position places the pivot relative to the anchors: in the last row the pivot lies
  // at (300, 400), so the left edge is 300 - 0.25 * 80 = 280 and the bottom 400 - 0.75 * 40 = 370.
  struct Case {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    engine::Rect world;
  } cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {260, 395, 100, 50}},
      {"lower left", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {40, 30}, {105, 305, 40, 30}},
      {"upper right, pivot in the corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {445, 445, 50, 50}},
      {"stretched with an inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {110, 310, 380, 180}},
      {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {100, 440, 400, 60}},
      {"pivot off-centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0, 0}, {80, 40}, {280, 370, 80, 40}},
  };
  for (const Case& c : cases) {
    GameObject* go = world.Make(c.name, parent);
    auto& rt = RectTransform::Of(*go);
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.size);
    rt.SetAnchoredPosition(c.pos);
    // Read straight after the setters with no step between, so the rectangle must already reflect
    // them.
    ExpectRect(rt.worldRect(), c.world.x, c.world.y, c.world.width, c.world.height, c.name);
    auto corners = rt.GetWorldCorners();
    EXPECT_NEAR(corners[1].y, c.world.y + c.world.height, 1e-3f) << c.name << ": corner 1 is the upper left";
    EXPECT_NEAR(corners[3].x, c.world.x + c.world.width, 1e-3f) << c.name << ": corner 3 is the lower right";
  }
}

TEST_F(AnchorTest, SameLayoutScalesWithTheWindow) {
  GameObject* go = Rect("Box", {-200, 300}, {120, 80});
  auto& rt = RectTransform::Of(*go);
  world.Step();
  engine::Rect atReference = rt.worldRect();
  // These sizes all keep the reference's 9 : 16 shape, so width and height give the same factor
  // and the result does not depend on the match setting.
  for (auto [w, h] : {std::pair{540, 960}, std::pair{1080, 1920}, std::pair{360, 640}}) {
    Screen::SetSize(w, h);
    world.Step();
    // At 540 wide the factor is 0.75, so the box that starts at (100, 900) with size 120 x 80
    // should lie at (75, 675) with size 90 x 60.
    float k = static_cast<float>(w) / 720.0f;
    ExpectRect(rt.worldRect(), atReference.x * k, atReference.y * k, atReference.width * k, atReference.height * k,
               std::to_string(w) + "x" + std::to_string(h));
  }
}

TEST_F(AnchorTest, TopAnchoredElementStaysAtTheTopOfATallerScreen) {
  GameObject* go = Rect("Title", {0, -40}, {300, 80});
  auto& rt = RectTransform::Of(*go);
  rt.SetAnchors({0.5f, 1}, {0.5f, 1});
  Screen::SetSize(1080, 2340);  // 9 : 19.5, matched by width: scale 1.5
  // At scale 1.5 the 300 x 80 title becomes 450 x 120. Its centre lies 40 units, or 60 pixels,
  // below the top and its lower edge another 60 below that, at 2220.
  world.Step();
  ExpectRect(rt.worldRect(), 540 - 225, 2340 - 60 - 60, 450, 120, "tall screen");
}

TEST_F(AnchorTest, MovingTheTransformMovesTheAnchoredPosition) {
  GameObject* go = Rect("Box", {10, 20}, {50, 50});
  auto& rt = RectTransform::Of(*go);
  rt.SetAnchors({1, 0}, {1, 0});
  Vec2 before = rt.anchoredPosition();
  // Both starting values are read after SetAnchors, because changing the anchors keeps the
  // anchored position and moves the box instead.
  Vec3 local = go->transform().localPosition();
  // Local and anchored position differ by a constant offset while anchors and parent stay put, so
  // a shift of (-30, 5) must show up unchanged in both. The z part has no anchored counterpart.
  go->transform().SetLocalPosition(local + Vec3(-30, 5, 7));
  EXPECT_NEAR(rt.anchoredPosition().x, before.x - 30, 1e-4f);
  EXPECT_NEAR(rt.anchoredPosition().y, before.y + 5, 1e-4f);
  // The layout pass keeps the moved position (and the Transform's z).
  world.Step();
  EXPECT_NEAR(go->transform().localPosition().x, local.x - 30, 1e-4f);
  EXPECT_NEAR(go->transform().localPosition().z, local.z + 7, 1e-4f);
}

TEST_F(AnchorTest, ReparentingKeepsTheWorldPlaceAndRereadsTheAnchoredPosition) {
  GameObject* a = Rect("A", {-200, 0}, {200, 200});
  GameObject* b = Rect("B", {200, 100}, {100, 100});
  GameObject* child = Rect("Child", {30, 40}, {20, 20}, a);
  // A's centre is at (160, 640), so the child's is at (190, 680). B's centre is at (560, 740),
  // which makes the child's new offset (-370, -60).
  engine::Rect before = RectTransform::Of(*child).worldRect();
  // The true argument asks for the world place to be kept, so the anchored position has to change
  // to suit the new parent.
  child->transform().SetParent(&b->transform(), true);
  auto& rt = RectTransform::Of(*child);
  ExpectRect(rt.worldRect(), before.x, before.y, before.width, before.height, "world place kept");
  // A at x -200 and B at (200, 100): the child's offset from B's centre is 400 further left, 100 lower.
  EXPECT_NEAR(rt.anchoredPosition().x, 30 - 400, 1e-3f);
  EXPECT_NEAR(rt.anchoredPosition().y, 40 - 100, 1e-3f);
}

TEST_F(AnchorTest, ParentResizeMovesAnchoredChildrenAndStretchesStretchedOnes) {
  GameObject* parent = Rect("Panel", {0, 0}, {200, 100});
  GameObject* right = Rect("Right", {-10, 0}, {20, 20}, parent);
  // The position of -10 stays as it was but now counts from the parent's right edge.
  RectTransform::Of(*right).SetAnchors({1, 0.5f}, {1, 0.5f});
  GameObject* fill = Rect("Fill", {0, 0}, {0, 0}, parent);
  RectTransform::Of(*fill).SetAnchors({0, 0}, {1, 1});
  // Widening the panel to 400 puts its edges at 160 and 560. The right-anchored child is then
  // centred at 550 and starts at 540, while the fill, with a zero size delta, takes the panel's
  // exact rectangle. Both are read without a step.
  RectTransform::Of(*parent).SetSizeDelta({400, 100});
  ExpectRect(RectTransform::Of(*right).worldRect(), 360 + 200 - 20, 630, 20, 20, "right-anchored");
  EXPECT_FLOAT_EQ(RectTransform::Of(*right).anchoredPosition().x, -10);
  ExpectRect(RectTransform::Of(*fill).worldRect(), 160, 590, 400, 100, "stretched");
}

TEST_F(AnchorTest, PivotChangeKeepsThePivotPointAndMovesTheRectangleAroundIt) {
  GameObject* go = Rect("Box", {15, -25}, {60, 40});
  auto& rt = RectTransform::Of(*go);
  Vec3 pivotPoint = go->transform().position();
  // The Transform's position is the pivot point, here (375, 615), and it must not move. The box
  // around it goes from 345..405 by 595..635 to 375..435 by 575..615.
  rt.SetPivot({0, 1});
  EXPECT_EQ(rt.anchoredPosition(), Vec2(15, -25));
  EXPECT_EQ(go->transform().position(), pivotPoint);
  // The upper-left corner now sits on the pivot point.
  ExpectRect(rt.worldRect(), pivotPoint.x, pivotPoint.y - 40, 60, 40, "pivot in the upper left");
}

TEST_F(AnchorTest, ScaledAndRotatedParentsCarryTheCorners) {
  GameObject* parent = Rect("Spin", {0, 0}, {100, 100});
  parent->transform().SetLocalScale({2, 2, 1});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  GameObject* child = Rect("Arm", {25, 0}, {10, 10}, parent);
  // The quarter turn puts the whole offset of 50 on one axis, so the sum of the absolute
  // differences is 50 whichever way the turn goes.
  Vec3 centre = child->transform().position();
  // 25 units right in the parent, doubled and turned a quarter about the view axis.
  EXPECT_NEAR(std::fabs(centre.x - 360) + std::fabs(centre.y - 640), 50, 1e-3f);
  // The turn swaps width and height, but the child is square, so both come out as 10 doubled.
  engine::Rect r = RectTransform::Of(*child).worldRect();
  EXPECT_NEAR(r.width, 20, 1e-3f);
  EXPECT_NEAR(r.height, 20, 1e-3f);
}

TEST_F(AnchorTest, InstantiatedCopiesKeepTheirLayoutUnderANewParent) {
  GameObject* templ = Rect("Cell", {0, -50}, {100, 40});
  RectTransform::Of(*templ).SetAnchors({0.5f, 1}, {0.5f, 1});
  GameObject* list = Rect("List", {0, 0}, {300, 600});
  // Unlike the reparenting above, the copy keeps its anchored values and takes its place from the
  // new parent. The list's top is at 940, so the cell's centre is at 890 and its lower edge at
  // 870.
  GameObject* copy = world->Instantiate(*templ, &list->transform());
  auto* rt = copy->GetComponent<RectTransform>();
  ASSERT_NE(rt, nullptr);
  world.Step();
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -50);
  ExpectRect(rt->worldRect(), 310, 640 + 300 - 50 - 20, 100, 40, "copy under the list");
}

}  // namespace
}  // namespace engine::ui_test
