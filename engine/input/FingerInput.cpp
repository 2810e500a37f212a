/*
 * Keeps the state of each finger number in slots_ and rebuilds the list of fingers every frame.
 * BeginFrame carries the held fingers into frame_, lets Apply change them with each polled raw
 * event, copies those still down to fingers_, and only then emits the signals, so handlers see
 * finished state. A slot refers to its finger by index, because frame_ can reallocate as fingers
 * are added.
 */
#include "engine/input/FingerInput.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "engine/input/InputRecorder.h"
#include "engine/log/Log.h"

namespace engine {

FingerInput::FingerInput() = default;
FingerInput::~FingerInput() = default;

InputSource& FingerInput::AddSource(std::unique_ptr<InputSource> source) {
  assert(source);
  sources_.push_back(std::move(source));
  return *sources_.back();
}

void FingerInput::ClearSources() { sources_.clear(); }

void FingerInput::SetOverGuiTest(std::function<bool(Vec2)> test) { overGui_ = std::move(test); }

void FingerInput::SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }

void FingerInput::BeginFrame(int frame, double unscaledTime) {
  assert(!inFrame_ && "BeginFrame called from a finger event");
  inFrame_ = true;

  frame_.clear();
  for (Slot& slot : slots_) slot.entry = -1;
  for (const Finger& held : fingers_) {
    Finger& f = frame_.emplace_back(held);
    f.down = false;
    f.lastScreenPosition = f.screenPosition;
    Slot& slot = slots_[f.index];
    // Read before Apply runs, since a new down of this number in the same frame overwrites
    // downTime.
    f.age = static_cast<float>(unscaledTime - slot.downTime);
    slot.entry = static_cast<int>(frame_.size()) - 1;
  }

  raw_.clear();
  for (auto& source : sources_) source->Poll(frame, unscaledTime, raw_);
  for (const RawTouch& touch : raw_) Apply(touch, frame, unscaledTime);

  fingers_.clear();
  for (Finger& f : frame_) {
    // Taken after all raw events: a held finger that went from x 100 through 104 to 110 this frame
    // gets a delta of 10.
    f.screenDelta = f.screenPosition - f.lastScreenPosition;
    if (!f.up) fingers_.push_back(f);
  }

  // A handler may not start another frame, so frame_ stays put while it is walked.
  for (const Finger& f : frame_) {
    if (f.down) onFingerDown.Emit(f);
  }
  for (const Finger& f : frame_) onFingerUpdate.Emit(f);
  for (const Finger& f : frame_) {
    if (f.up) onFingerUp.Emit(f);
  }
  inFrame_ = false;
}

void FingerInput::Apply(const RawTouch& touch, int frame, double unscaledTime) {
  if (touch.finger < 0 || touch.finger >= kMaxFingers) {
    Log::Error("input: dropped a raw '" + std::string(PhaseName(touch.phase)) + "' for finger " +
               std::to_string(touch.finger) + ", outside 0.." + std::to_string(kMaxFingers - 1));
    return;
  }
  if (!std::isfinite(touch.position.x) || !std::isfinite(touch.position.y)) {
    Log::Error("input: dropped a raw '" + std::string(PhaseName(touch.phase)) + "' for finger " +
               std::to_string(touch.finger) + " at a position that is not a number");
    return;
  }
  Slot& slot = slots_[touch.finger];
  bool isDown = touch.phase == RawTouch::Down;
  // One comparison covers both contradictions: a down while the finger is down, and a move or up
  // while it is not.
  if (isDown == slot.rawDown) {
    Log::Error("input: dropped a raw '" + std::string(PhaseName(touch.phase)) + "' for finger " +
               std::to_string(touch.finger) + (isDown ? ", which is already down" : ", which is not down"));
    return;
  }
  // Recorded before the multi-touch check, so a recording also holds the events of ignored
  // fingers.
  if (recorder_) recorder_->Record(frame, touch);

  switch (touch.phase) {
    case RawTouch::Down: {
      slot.rawDown = true;
      // Only tracked fingers count; an ignored one has entry -1 and does not block the next down.
      bool anotherTracked =
          std::any_of(slots_.begin(), slots_.end(), [](const Slot& s) { return s.entry >= 0; });
      if (!multiTouch_ && anotherTracked) {
        slot.ignored = true;
        return;
      }
      Finger& f = frame_.emplace_back();
      f.index = touch.finger;
      f.down = true;
      f.screenPosition = f.startScreenPosition = f.lastScreenPosition = touch.position;
      // The only place the test is called, so dragging onto or off the UI later changes nothing.
      f.isOverGui = f.startedOverGui = overGui_ && overGui_(touch.position);
      slot.downTime = unscaledTime;
      slot.entry = static_cast<int>(frame_.size()) - 1;
      break;
    }
    case RawTouch::Move:
      // An ignored finger has no entry, so its moves have no effect.
      if (slot.entry >= 0) frame_[slot.entry].screenPosition = touch.position;
      break;
    case RawTouch::Up:
      slot.rawDown = false;
      slot.ignored = false;
      if (slot.entry >= 0) {
        frame_[slot.entry].screenPosition = touch.position;
        frame_[slot.entry].up = true;
        // A later down of this number in the same frame starts a new finger beside this one.
        slot.entry = -1;
      }
      break;
  }
}

}  // namespace engine
