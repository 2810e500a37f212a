#include "engine/input/MouseInput.h"

namespace engine {

void MouseInput::ButtonDown(Vec2 position) {
  if (held_) return;  // a second press without a release (focus tricks) is not a new finger
  held_ = true;
  last_ = position;
  pending_.push_back({0, RawTouch::Down, position});
}

void MouseInput::ButtonUp(Vec2 position) {
  if (!held_) return;
  held_ = false;
  last_ = position;
  pending_.push_back({0, RawTouch::Up, position});
}

void MouseInput::Moved(Vec2 position) {
  if (!held_ || position == last_) return;
  last_ = position;
  pending_.push_back({0, RawTouch::Move, position});
}

void MouseInput::Cancel() { ButtonUp(last_); }

void MouseInput::Poll(int /*frame*/, double /*unscaledTime*/, std::vector<RawTouch>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

}  // namespace engine
