/*
 * Maps platform touch ids to finger numbers and queues the resulting events until Poll hands them
 * over. A slot's index is the finger number, so Down claims the first unused slot, Moved and Up
 * look it up by id, and Up frees it for the next touch.
 */
#include "engine/input/TouchInput.h"

namespace engine {

int TouchInput::Find(std::int64_t id) const {
  for (int i = 0; i < kMaxFingers; ++i) {
    if (slots_[i].used && slots_[i].id == id) return i;
  }
  return -1;
}

void TouchInput::Down(std::int64_t id, Vec2 position) {
  if (Find(id) >= 0) return;  // a repeated down without its lift is the same touch
  for (int i = 0; i < kMaxFingers; ++i) {
    if (slots_[i].used) continue;
    slots_[i] = {true, id, position};
    pending_.push_back({i, RawTouch::Down, position});
    return;
  }
}

void TouchInput::Moved(std::int64_t id, Vec2 position) {
  int i = Find(id);
  if (i < 0 || slots_[i].last == position) return;
  slots_[i].last = position;
  pending_.push_back({i, RawTouch::Move, position});
}

void TouchInput::Up(std::int64_t id, Vec2 position) {
  int i = Find(id);
  if (i < 0) return;
  // The old id stays in the slot, which is harmless because Find also requires used.
  slots_[i].used = false;
  pending_.push_back({i, RawTouch::Up, position});
}

void TouchInput::CancelAll() {
  for (int i = 0; i < kMaxFingers; ++i) {
    // Up clears this slot without shifting the others, so the loop can go on by index.
    if (slots_[i].used) Up(slots_[i].id, slots_[i].last);
  }
}

int TouchInput::held() const {
  int n = 0;
  for (const Slot& s : slots_) n += s.used ? 1 : 0;
  return n;
}

void TouchInput::Poll(int /*frame*/, double /*unscaledTime*/, std::vector<RawTouch>& out) {
  out.insert(out.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

}  // namespace engine
