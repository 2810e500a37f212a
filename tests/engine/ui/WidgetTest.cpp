// Canvas groups, scroll bars, scroll content, tween shortcuts, world text and the hole material.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/HoleShader.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

// Drives the remaining UI widgets on the fixture's canvas and compares them with values worked out
// by hand: combined alphas, handle and content positions, half-finished tweens, world-space text
// and the hole overlay. Finger input is queued and takes effect on the next world step, so drags
// step between press, move and release. Values set by code are checked straight away, while the
// scroll view needs one step before its scroll bar is in line with it.
class WidgetTest : public UiFixture {};

TEST_F(WidgetTest, CanvasGroupAlphasMultiplyUpToOneThatIgnoresItsParents) {
  GameObject* a = Rect("A", {0, 0}, {100, 100});
  GameObject* b = Rect("B", {0, 0}, {100, 100}, a);
  Image* img = MakeImage("Img", {0, 0}, {10, 10}, b);
  img->color.a = 0.5f;
  a->AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* gb = b->AddComponent<CanvasGroup>();
  gb->alpha = 0.4f;
  // Image, inner group and outer group multiply: 0.5 * 0.4 * 0.5 = 0.1.
  EXPECT_NEAR(img->EffectiveAlpha(), 0.1f, 1e-6f);
  gb->ignoreParentGroups = true;
  // The outer group drops out: 0.5 * 0.4 = 0.2.
  EXPECT_NEAR(img->EffectiveAlpha(), 0.2f, 1e-6f);
  gb->SetEnabled(false);
  // A disabled group loses its alpha and its ignore flag together, so the outer group counts
  // again: 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(img->EffectiveAlpha(), 0.25f, 1e-6f);
}

TEST_F(WidgetTest, ScrollbarValueSnapsClampsNotifiesAndFollowsTheFinger) {
  Image* track = MakeImage("Bar", {0, 0}, {400, 40});  // x 160..560
  auto* bar = track->gameObject().AddComponent<Scrollbar>();
  GameObject* handle = Rect("Handle", {0, 0}, {0, 0}, &track->gameObject());
  bar->handleRect = &RectTransform::Of(*handle);
  bar->SetSize(0.25f);
  std::vector<float> heard;
  ScopedConnection l = bar->onValueChanged.Connect([&](float v) { heard.push_back(v); });
  bar->SetValue(0.5f);
  engine::Rect h = RectTransform::Of(*handle).worldRect();
  // The handle is 0.25 * 400 = 100 wide, which leaves 300 of travel; half of that is 150 from the
  // track's left edge at 160.
  EXPECT_NEAR(h.x, 160 + 150, 1e-3f) << "handle a quarter of the track, halfway along its travel";
  EXPECT_NEAR(h.width, 100, 1e-3f);
  bar->SetValue(7);
  EXPECT_EQ(bar->value(), 1);
  bar->SetValueWithoutNotify(0.2f);
  bar->numberOfSteps = 5;
  bar->SetValue(0.6f);
  // Five steps allow 0, 0.25, 0.5, 0.75 and 1, and 0.6 is nearest to 0.5.
  EXPECT_FLOAT_EQ(bar->value(), 0.5f);
  // The clamped value is reported as 1, not 7, and the silent 0.2 is missing.
  EXPECT_EQ(heard, (std::vector<float>{0.5f, 1, 0.5f}));
  // A press at the track's far left puts the handle there (value 0); a drag to the right end, 1.
  bar->numberOfSteps = 0;
  Down({160, 640});
  world.Step();
  EXPECT_FLOAT_EQ(bar->value(), 0);
  Move({560, 640});
  world.Step();
  Up({560, 640});
  world.Step();
  EXPECT_FLOAT_EQ(bar->value(), 1);
}

TEST_F(WidgetTest, ScrollContentStaysInItsViewAndDrivesItsScrollbar) {
  GameObject* view = Rect("View", {0, 0}, {300, 300});
  view->AddComponent<Image>();
  GameObject* content = Rect("Content", {0, 0}, {300, 900}, view);
  auto& crt = RectTransform::Of(*content);
  // With anchors and pivot at the top centre, an anchored y of 0 puts the content's top at the
  // view's top, and a larger y moves the content up. The range is 900 - 300 = 600.
  crt.SetAnchors({0.5f, 1}, {0.5f, 1});
  crt.SetPivot({0.5f, 1});
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = &crt;
  scroll->horizontal = false;
  auto* bar = MakeImage("Scrollbar", {200, 0}, {20, 300})->gameObject().AddComponent<Scrollbar>();
  // The bar must run upwards so that its value 1 means the top, as the normalized position does.
  bar->direction = Scrollbar::Direction::BottomToTop;
  scroll->verticalScrollbar = bar;
  world.Step();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f) << "content top at the view top";
  // The handle shows the visible share of the content, 300 of 900.
  EXPECT_NEAR(bar->size(), 1.0f / 3.0f, 1e-4f);
  EXPECT_NEAR(bar->value(), 1, 1e-4f);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(crt.anchoredPosition().y, 600, 1e-3f) << "content bottom at the view bottom";
  EXPECT_NEAR(bar->value(), 0, 1e-4f);
  bar->SetValue(0.5f);
  EXPECT_NEAR(crt.anchoredPosition().y, 300, 1e-3f) << "the bar moves the content";
  // Dragging far past the end stops at the end.
  Down({360, 640});
  world.Step();
  // The content follows the finger down from y 300 and would end far below 0, where its top meets
  // the view's top.
  Move({360, 640 - 2000});
  world.Step();
  Up({360, 640 - 2000});
  world.Step();
  EXPECT_NEAR(crt.anchoredPosition().y, 0, 1e-3f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
  world->DestroyImmediate(view);
  // The bar hangs under the canvas, not under the view, so it outlives the view and can still send
  // its value.
  bar->SetValue(0.1f);  // the scroll content is gone; its listener must not run
}

TEST_F(WidgetTest, TweenShortcutsMoveFadeAndTypeOverTime) {
  Image* img = MakeImage("Tip", {0, 0}, {100, 40});
  auto* label = img->gameObject().AddComponent<CanvasGroup>();
  auto& rt = img->rectTransform();
  // Linear easing makes the halfway values easy to work out: after 0.5 of 1 second each tween has
  // covered half its distance.
  tween::AnchorPosY(rt, 200, 1.0f).SetEase(Ease::Linear);
  tween::Fade(*img, 0, 1.0f).SetEase(Ease::Linear);
  tween::Fade(*label, 0.5f, 1.0f).SetEase(Ease::Linear);
  GameObject* textObject = Rect("Caption", {0, -100}, {300, 60});
  auto* text = textObject->AddComponent<Text>();
  tween::TypeText(*text, "加载..", 1.0f).SetEase(Ease::Linear);
  world.RunFor(0.5f);
  EXPECT_NEAR(rt.anchoredPosition().y, 100, 5);
  EXPECT_EQ(rt.anchoredPosition().x, 0);
  EXPECT_NEAR(img->color.a, 0.5f, 0.03f);
  // The group starts at alpha 1 and heads for 0.5, so halfway is 0.75.
  EXPECT_NEAR(label->alpha, 0.75f, 0.03f);
  // Counting bytes would fail here: the text has 8 in UTF-8, and half of them would cut the second
  // ideograph apart.
  EXPECT_EQ(text->text, "加载") << "whole characters, two of four";
  // Brings the total to 1.1 seconds, past the end, so the tweens must rest exactly on their
  // targets.
  world.RunFor(0.6f);
  EXPECT_FLOAT_EQ(rt.anchoredPosition().y, 200);
  EXPECT_FLOAT_EQ(img->color.a, 0);
  EXPECT_EQ(text->text, "加载..");
  // Tweens target their component and die with it.
  tween::AnchorPosX(rt, 300, 1.0f);
  EXPECT_TRUE(tween::IsTweening(&rt));
  world->Destroy(&img->gameObject());
  world.Step(2);
  // The component is gone by now; rt only supplies the address to look up and must not be read.
  EXPECT_FALSE(tween::IsTweening(&rt));
}

TEST_F(WidgetTest, TextMeshPlacesItsBlockByAnchorInWorldUnits) {
  auto* sign = world.Make("Sign")->AddComponent<TextMesh>();
  sign->text = "关卡";
  sign->fontSize = 100;
  sign->characterSize = 0.1f;
  Font* font = sign->font();
  ASSERT_NE(font, nullptr);
  // At characterSize 0.1 one font pixel is 0.01 world units, so two ideographs about 100 pixels
  // wide span about 2 units.
  float width = 2 * font->GetGlyph(U'关', 100).advance * 0.01f;
  float height = font->GetMetrics(100).lineHeight * 0.01f;
  // The sign stands at the origin with y upwards, so a block anchored at its upper left has its
  // lower edge at -height.
  struct Case {
    TextAnchor anchor;
    engine::Rect bounds;
  } cases[] = {
      {TextAnchor::UpperLeft, {0, -height, width, height}},
      {TextAnchor::MiddleCenter, {-width / 2, -height / 2, width, height}},
      {TextAnchor::LowerRight, {-width, 0, width, height}},
  };
  for (const Case& c : cases) {
    sign->anchor = c.anchor;
    engine::Rect b = sign->bounds();
    EXPECT_NEAR(b.x, c.bounds.x, 1e-4f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(b.y, c.bounds.y, 1e-4f) << static_cast<int>(c.anchor);
    EXPECT_NEAR(b.width, c.bounds.width, 1e-4f);
    TextLayoutResult r = sign->Layout();
    ASSERT_EQ(r.glyphs.size(), 2u);
    EXPECT_GE(r.glyphs[0].quad.x, b.x - 0.01f);
    EXPECT_LE(r.glyphs[1].quad.x + r.glyphs[1].quad.width, b.x + b.width + 0.02f);
  }
  std::vector<DrawItem> items;
  sign->CollectDrawItems(items);
  ASSERT_EQ(items.size(), 1u) << "both glyphs on one page";
  // Two quads of two triangles each, so 2 * 6 indices.
  EXPECT_EQ(items[0].mesh->indices.size(), 12u);
  EXPECT_EQ(items[0].material->shader(), ShaderKind::Sprite);
}

TEST(HoleShaderTest, MaterialHasTwelveSlotPropertiesAndCutsHalfOpenRectangles) {
  auto m = CreateHoleMaterial();
  Material byName;
  ShaderKind kind{};
  ASSERT_TRUE(ShaderKindFromName("ShaderBooks/HoleShader", kind));
  EXPECT_EQ(kind, ShaderKind::HoleOverlay);
  EXPECT_EQ(m->shader(), ShaderKind::HoleOverlay);
  for (int k = 1; k <= 4; ++k) {
    EXPECT_TRUE(m->HasProperty("_HoleRect" + std::to_string(k)));
    EXPECT_TRUE(m->HasProperty("_HoleUv" + std::to_string(k)));
  }
  // The four numbers are the lower and upper corners, x 0.25 to 0.75 and y 0.5 to 0.75, not a
  // corner and a size.
  m->SetVector("_HoleRect2", {0.25f, 0.5f, 0.75f, 0.75f});
  m->SetTexture("_HoleTex2", std::make_shared<Texture>(4, 4));
  struct Case {
    Vec2 p;
    // The share of the overlay that remains: 0 in the hole, 1 outside. The lower edges belong to
    // the hole and the upper ones do not, so 0.25,0.5 is cut and 0.75,0.6 stays.
    float left;
  } cases[] = {
      {{0.5f, 0.6f}, 0}, {{0.25f, 0.5f}, 0}, {{0.75f, 0.6f}, 1}, {{0.5f, 0.75f}, 1}, {{0.1f, 0.1f}, 1}};
  for (const Case& c : cases) EXPECT_EQ(HoleCoverage(*m, c.p), c.left) << c.p.x << "," << c.p.y;
  EXPECT_EQ(HoleProperty("_HoleTex", 3), "_HoleTex3");
}

}  // namespace
}  // namespace engine::ui_test
