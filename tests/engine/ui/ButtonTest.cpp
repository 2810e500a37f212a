// Button click streams: what counts as a click, and subscriptions that end.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

class ButtonTest : public UiFixture {
 protected:
  void SetUp() override { MakeOkAndCancel(nullptr); }
  /// Ok at x 200..320 and Cancel at x 400..520, both at y 610..670, under `parent`.
  void MakeOkAndCancel(GameObject* parent) {
    ok = MakeButton("Ok", {-100, 0}, {120, 60}, parent);
    cancel = MakeButton("Cancel", {100, 0}, {120, 60}, parent);
    okCount = 0;
    okClicks = ok->OnClickAsObservable().Subscribe([this](Unit) { ++okCount; });
  }
  Button* ok = nullptr;
  Button* cancel = nullptr;
  Subscription okClicks;
  int okCount = 0;
  const Vec2 onOk{300, 640};
  const Vec2 onCancel{460, 640};
  const Vec2 nowhere{360, 200};
};

TEST_F(ButtonTest, AClickIsDownAndUpOnTheSameInteractableButton) {
  world->DestroyImmediate(&ok->gameObject());
  world->DestroyImmediate(&cancel->gameObject());
  struct Case {
    const char* name;
    Vec2 down, up;
    void (*setup)(Button&);
    int clicks;
  } cases[] = {
      {"down and up on it", onOk, onOk, nullptr, 1},
      {"moved inside it before up", onOk, onOk + Vec2(15, 25), nullptr, 1},
      {"down on it, up on another button", onOk, onCancel, nullptr, 0},
      {"down elsewhere, up on it", nowhere, onOk, nullptr, 0},
      {"not interactable", onOk, onOk, [](Button& b) { b.SetInteractable(false); }, 0},
      {"in a group that is not interactable", onOk, onOk,
       [](Button& b) {
         b.transform().parent()->gameObject().AddComponent<CanvasGroup>()->interactable = false;
       },
       0},
      {"component disabled", onOk, onOk, [](Button& b) { b.SetEnabled(false); }, 0},
      {"covered by an image drawn later", onOk, onOk,
       [](Button& b) {
         auto* cover = b.gameObject().world().CreateGameObject("Cover", b.transform().parent());
         RectTransform::Of(*cover).SetSizeDelta({720, 1280});
         cover->AddComponent<Image>();
       },
       0},
  };
  for (const Case& c : cases) {
    GameObject* box = Rect("Case", {0, 0}, {720, 1280});
    MakeOkAndCancel(box);
    if (c.setup) c.setup(*ok);
    Tap(c.down, c.up);
    EXPECT_EQ(okCount, c.clicks) << c.name;
    okClicks.Dispose();
    world->DestroyImmediate(box);
  }
}

TEST_F(ButtonTest, ListenersAndStreamBothHearEachClickInOrder) {
  std::vector<std::string> heard;
  auto l = ok->onClick.AddListener([&] { heard.push_back("listener"); });
  auto s = ok->OnClickAsObservable().Subscribe([&](Unit) { heard.push_back("stream"); });
  Tap(onOk);
  EXPECT_EQ(heard, (std::vector<std::string>{"listener", "stream"}));
  EXPECT_EQ(okCount, 1);
}

TEST_F(ButtonTest, DisposedSubscriptionsHearNothingMore) {
  int a = 0, b = 0;
  Subscription first = ok->OnClickAsObservable().Subscribe([&](Unit) { ++a; });
  Subscription second = ok->OnClickAsObservable().Subscribe([&](Unit) { ++b; });
  Tap(onOk);
  first.Dispose();
  first.Dispose();  // twice is harmless
  EXPECT_FALSE(first.active());
  Tap(onOk);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  Subscription copy = second;
  copy.Dispose();
  EXPECT_FALSE(second.active()) << "copies share one subscription";
  Tap(onOk);
  EXPECT_EQ(b, 2);
}

TEST_F(ButtonTest, DisposingInsideACallbackStopsOnlyLaterClicks) {
  int calls = 0, other = 0;
  Subscription self;
  self = ok->OnClickAsObservable().Subscribe([&](Unit) {
    ++calls;
    self.Dispose();
  });
  Subscription later = ok->OnClickAsObservable().Subscribe([&](Unit) { ++other; });
  Tap(onOk);
  Tap(onOk);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(other, 2) << "a subscriber after the disposing one still hears the click";
}

TEST_F(ButtonTest, SubscriptionAddedToAComponentEndsWithItsObject) {
  GameObject* screen = world.Make("Screen");
  int clicks = 0;
  Subscription s = ok->OnClickAsObservable().Subscribe([&](Unit) { ++clicks; }).AddTo(*screen);
  Tap(onOk);
  world->Destroy(screen);
  world.Step();
  EXPECT_FALSE(s.active());
  Tap(onOk);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AListenerMayDestroyTheButton) {
  auto l = ok->onClick.AddListener([&] { world->Destroy(&ok->gameObject()); });
  Tap(onOk);
  EXPECT_EQ(okCount, 1);
  EXPECT_EQ(world->Find("Canvas/Ok"), nullptr);
  Tap(onOk);  // nothing left to click, nothing breaks
  EXPECT_EQ(okCount, 1);
}

TEST_F(ButtonTest, ClickingThroughCodeFollowsTheSameRules) {
  ok->Press();
  ok->SetInteractable(false);
  ok->Press();
  EXPECT_EQ(okCount, 1);
}

TEST_F(ButtonTest, DraggingTheListUnderAButtonCancelsItsClick) {
  GameObject* view = Rect("View", {0, 0}, {300, 300});
  view->AddComponent<Image>();
  GameObject* content = Rect("Content", {0, 0}, {300, 900}, view);
  auto* scroll = view->AddComponent<ScrollRect>();
  scroll->content = &RectTransform::Of(*content);
  scroll->horizontal = false;
  Button* row = MakeButton("Row", {0, 0}, {200, 60}, content);
  int clicks = 0;
  auto s = row->OnClickAsObservable().Subscribe([&](Unit) { ++clicks; });
  Down({360, 640});
  world.Step();
  Move({360, 680});
  world.Step();
  Up({360, 680});
  world.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(RectTransform::Of(*content).anchoredPosition().y, 40, 1e-3f);
  Tap({360, 680});
  EXPECT_EQ(clicks, 1) << "a still tap on the moved row clicks it";
}

}  // namespace
}  // namespace engine::ui_test
