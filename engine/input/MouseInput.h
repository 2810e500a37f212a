#pragma once
#include <vector>

#include "engine/input/InputSource.h"

namespace engine {

/// The mouse as finger 0: the left button held down is a finger on the screen, moves while held are
/// finger moves. The window feeds it events in screen pixels (origin lower left); FingerInput polls it.
class MouseInput : public InputSource {
 public:
  void ButtonDown(Vec2 position);
  void ButtonUp(Vec2 position);
  /// Moves with the button up are not finger events and are dropped.
  void Moved(Vec2 position);
  /// The window lost the mouse (focus lost, closed): a held button counts as lifted where it was.
  void Cancel();
  bool held() const { return held_; }

  void Poll(int frame, double unscaledTime, std::vector<RawTouch>& out) override;

 private:
  std::vector<RawTouch> pending_;
  bool held_ = false;
  Vec2 last_{0.0f};
};

}  // namespace engine
