#pragma once
// A headless world with a screen canvas and a finger that taps and drags through the real input
// path (finger input → event system), for the UI tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/InputSource.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "tests/support/TestWorld.h"

namespace engine::ui_test {

/// Raw pointer events queued by the test and handed out on the next frame.
class QueuedTouches final : public InputSource {
 public:
  std::vector<RawTouch> pending;
  void Poll(int, double, std::vector<RawTouch>& out) override {
    out.insert(out.end(), pending.begin(), pending.end());
    pending.clear();
  }
};

/// Keeps the screen size of a test and puts the default back afterwards.
class ScreenSize {
 public:
  ScreenSize(int w, int h) : w_(Screen::width()), h_(Screen::height()) { Screen::SetSize(w, h); }
  ~ScreenSize() { Screen::SetSize(w_, h_); }

 private:
  int w_, h_;
};

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() : screen_(720, 1280) {
    touches_ = static_cast<QueuedTouches*>(
        &world->GetSystem<InputSystem>()->fingers().AddSource(std::make_unique<QueuedTouches>()));
    canvasObject = world.Make("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
  }

  /// A UI object under `parent` (the canvas when null) with a rectangle.
  GameObject* Rect(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
    GameObject* go = world.Make(name, parent ? parent : canvasObject);
    auto& rt = RectTransform::Of(*go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return go;
  }
  /// An image (raycast target) centred at `pos` from the parent's centre.
  Image* MakeImage(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
    return Rect(name, pos, size, parent)->AddComponent<Image>();
  }
  Button* MakeButton(const std::string& name, Vec2 pos, Vec2 size, GameObject* parent = nullptr) {
    Image* img = MakeImage(name, pos, size, parent);
    return img->gameObject().AddComponent<Button>();
  }

  void Down(Vec2 p, int finger = 0) { touches_->pending.push_back({finger, RawTouch::Down, p}); }
  void Move(Vec2 p, int finger = 0) { touches_->pending.push_back({finger, RawTouch::Move, p}); }
  void Up(Vec2 p, int finger = 0) { touches_->pending.push_back({finger, RawTouch::Up, p}); }
  /// Down at `from`, a frame later up at `to`.
  void Tap(Vec2 from, Vec2 to) {
    Down(from);
    world.Step();
    Up(to);
    world.Step();
  }
  void Tap(Vec2 at) { Tap(at, at); }

  EventSystem& events() { return UISystem::Current()->eventSystem(); }

  ScreenSize screen_;
  testing_support::TestWorld world;
  QueuedTouches* touches_ = nullptr;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace engine::ui_test
