// Button clicks: what counts as a click, and connections that end.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

// Drives two buttons with taps at fixed screen points and counts what their listeners hear. SetUp
// builds Ok and Cancel and connects okClicks before a test adds its own listeners, so the
// fixture's listener comes first in connect order. MakeOkAndCancel may run again under another
// parent: it replaces ok, cancel and okClicks and sets okCount back to zero. The points onOk and
// onCancel are the button centres, and nowhere lies below both.
class ButtonTest : public UiFixture {
 protected:
  void SetUp() override { MakeOkAndCancel(nullptr); }
  /// Ok at x 200..320 and Cancel at x 400..520, both at y 610..670, under `parent`.
  void MakeOkAndCancel(GameObject* parent) {
    // Positions count from the screen centre (360, 640): 360 - 100 ± 60 gives x 200..320, and 640
    // ± 30 gives y 610..670.
    ok = MakeButton("Ok", {-100, 0}, {120, 60}, parent);
    cancel = MakeButton("Cancel", {100, 0}, {120, 60}, parent);
    okCount = 0;
    okClicks = ok->onClick.Connect([this] { ++okCount; });
  }
  Button* ok = nullptr;
  Button* cancel = nullptr;
  ScopedConnection okClicks;
  int okCount = 0;
  const Vec2 onOk{300, 640};
  const Vec2 onCancel{460, 640};
  const Vec2 nowhere{360, 200};
};

TEST_F(ButtonTest, AClickIsDownAndUpOnTheSameInteractableButton) {
  // The pair from SetUp lies where each case builds its own, so it goes first and only the case's
  // buttons can take the tap.
  world->DestroyImmediate(&ok->gameObject());
  world->DestroyImmediate(&cancel->gameObject());
  struct Case {
    const char* name;
    Vec2 down, up;
    // A plain function pointer, so a setup cannot capture anything and reaches what it needs
    // through the button; null means no setup.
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
         // The parent is the case's box, so the group sits above the button and goes away with the
         // box.
         b.transform().parent()->gameObject().AddComponent<CanvasGroup>()->interactable = false;
       },
       0},
      {"component disabled", onOk, onOk, [](Button& b) { b.SetEnabled(false); }, 0},
      {"covered by an image drawn later", onOk, onOk,
       [](Button& b) {
         // Created after Ok and Cancel under the same parent, so it is drawn over both and takes
         // the pointer in their place.
         auto* cover = b.gameObject().world().CreateGameObject("Cover", b.transform().parent());
         RectTransform::Of(*cover).SetSizeDelta({720, 1280});
         cover->AddComponent<Image>();
       },
       0},
  };
  for (const Case& c : cases) {
    // A centred box of the full 720 x 1280 keeps the buttons at the same screen points as without
    // a parent.
    GameObject* box = Rect("Case", {0, 0}, {720, 1280});
    MakeOkAndCancel(box);
    if (c.setup) c.setup(*ok);
    Tap(c.down, c.up);
    EXPECT_EQ(okCount, c.clicks) << c.name;
    okClicks.Disconnect();
    // Removed at once, so the next case does not stack its box on this one.
    world->DestroyImmediate(box);
  }
}

TEST_F(ButtonTest, ListenersHearEachClickInConnectOrder) {
  std::vector<std::string> heard;
  ScopedConnection a = ok->onClick.Connect([&] { heard.push_back("a"); });
  ScopedConnection b = ok->onClick.Connect([&] { heard.push_back("b"); });
  Tap(onOk);
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
  // The listener from SetUp hears the same click, though it adds nothing to `heard`.
  EXPECT_EQ(okCount, 1);
}

TEST_F(ButtonTest, DisconnectedListenersHearNothingMore) {
  int a = 0, b = 0;
  Connection first = ok->onClick.Connect([&] { ++a; });
  Connection second = ok->onClick.Connect([&] { ++b; });
  Tap(onOk);
  first.Disconnect();
  first.Disconnect();  // twice is harmless
  EXPECT_FALSE(first.connected());
  // Only the second listener is left: b goes to 2 while a stays at 1.
  Tap(onOk);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  Connection copy = second;
  copy.Disconnect();
  EXPECT_FALSE(second.connected()) << "copies share one connection";
  Tap(onOk);
  EXPECT_EQ(b, 2);
  {
    ScopedConnection scoped = ok->onClick.Connect([&] { ++b; });
  }
  Tap(onOk);
  EXPECT_EQ(b, 2) << "a scoped connection ends with its handle";
}

TEST_F(ButtonTest, DisconnectingInsideAClickStopsOnlyLaterClicks) {
  int calls = 0, other = 0;
  // Declared before it is assigned, because the listener captures it by reference and needs it to
  // end its own connection.
  Connection self;
  self = ok->onClick.Connect([&] {
    ++calls;
    self.Disconnect();
  });
  ScopedConnection later = ok->onClick.Connect([&] { ++other; });
  Tap(onOk);
  Tap(onOk);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(other, 2) << "a listener after the disconnecting one still hears the click";
}

TEST_F(ButtonTest, OwnedListenerEndsWithItsOwnerDestroyedOutsideAClick) {
  GameObject* screen = world.Make("Screen");
  int clicks = 0;
  Connection c = ok->onClick.Connect(screen, [&] { ++clicks; });
  Tap(onOk);
  world->Destroy(screen);
  // Checked with no step in between: the connection must end with the Destroy call, not when the
  // object is freed.
  EXPECT_FALSE(c.connected()) << "ends when destroyed, before the object is freed";
  Tap(onOk);
  world.Step();
  Tap(onOk);
  // Of the three taps only the one before Destroy counts.
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, OwnedListenerEndsWithItsOwnerDestroyedInsideAClick) {
  GameObject* screen = world.Make("Screen");
  Component* panel = screen->AddComponent<Image>();
  std::vector<std::string> heard;
  // The owner here is a component, and destroying its game object must end the connection too.
  ok->onClick.Connect(panel, [&] {
    heard.push_back("closes");
    world->Destroy(screen);
  });
  // Still connected when the click begins, but its owner is destroyed by the listener before it,
  // so it must not run even in that same click.
  ok->onClick.Connect(panel, [&] { heard.push_back("same owner"); });
  Tap(onOk);
  Tap(onOk);
  EXPECT_EQ(heard, (std::vector<std::string>{"closes"}));
  EXPECT_EQ(okCount, 2) << "listeners of other owners go on";
}

TEST_F(ButtonTest, AListenerMayDestroyTheButton) {
  // Runs after the fixture's listener, so okCount is already 1 when the button goes. `ok` must not
  // be used after the tap.
  ScopedConnection l = ok->onClick.Connect([&] { world->Destroy(&ok->gameObject()); });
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
  // The row starts at y 610..670 in the middle of the content, inside the view's y 490..790.
  Button* row = MakeButton("Row", {0, 0}, {200, 60}, content);
  int clicks = 0;
  ScopedConnection s = row->onClick.Connect([&] { ++clicks; });
  Down({360, 640});
  world.Step();
  Move({360, 680});
  world.Step();
  // The content has followed the finger by 40, so the row is now at y 650..710 and the release at
  // 680 is still on it. Only the drag can be what cancels the click.
  Up({360, 680});
  world.Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(RectTransform::Of(*content).anchoredPosition().y, 40, 1e-3f);
  Tap({360, 680});
  EXPECT_EQ(clicks, 1) << "a still tap on the moved row clicks it";
}

}  // namespace
}  // namespace engine::ui_test
