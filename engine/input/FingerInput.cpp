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
    f.age = static_cast<float>(unscaledTime - slot.downTime);
    slot.entry = static_cast<int>(frame_.size()) - 1;
  }

  raw_.clear();
  for (auto& source : sources_) source->Poll(frame, unscaledTime, raw_);
  for (const RawTouch& touch : raw_) Apply(touch, frame, unscaledTime);

  fingers_.clear();
  for (Finger& f : frame_) {
    f.screenDelta = f.screenPosition - f.lastScreenPosition;
    if (!f.up) fingers_.push_back(f);
  }

  for (const Finger& f : frame_) {
    if (f.down) Dispatch(kDown, f);
  }
  for (const Finger& f : frame_) Dispatch(kUpdate, f);
  for (const Finger& f : frame_) {
    if (f.up) Dispatch(kUp, f);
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
  if (isDown == slot.rawDown) {
    Log::Error("input: dropped a raw '" + std::string(PhaseName(touch.phase)) + "' for finger " +
               std::to_string(touch.finger) + (isDown ? ", which is already down" : ", which is not down"));
    return;
  }
  if (recorder_) recorder_->Record(frame, touch);

  switch (touch.phase) {
    case RawTouch::Down: {
      slot.rawDown = true;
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
      f.isOverGui = f.startedOverGui = overGui_ && overGui_(touch.position);
      slot.downTime = unscaledTime;
      slot.entry = static_cast<int>(frame_.size()) - 1;
      break;
    }
    case RawTouch::Move:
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

int FingerInput::SubscribeDown(Handler handler) { return Subscribe(kDown, std::move(handler)); }
int FingerInput::SubscribeUpdate(Handler handler) { return Subscribe(kUpdate, std::move(handler)); }
int FingerInput::SubscribeUp(Handler handler) { return Subscribe(kUp, std::move(handler)); }

int FingerInput::Subscribe(Channel channel, Handler handler) {
  assert(handler);
  Subscriber subscriber{nextId_++, std::move(handler)};
  int id = subscriber.id;
  if (dispatching_) {
    pendingAdds_.push_back({channel, std::move(subscriber)});
  } else {
    subscribers_[channel].push_back(std::move(subscriber));
  }
  return id;
}

bool FingerInput::Unsubscribe(int id) {
  auto pending = std::find_if(pendingAdds_.begin(), pendingAdds_.end(),
                              [id](const PendingAdd& p) { return p.subscriber.id == id; });
  if (pending != pendingAdds_.end()) {
    pendingAdds_.erase(pending);
    return true;
  }
  for (auto& list : subscribers_) {
    auto it = std::find_if(list.begin(), list.end(), [id](const Subscriber& s) { return s.id == id; });
    if (it == list.end()) continue;
    if (!dispatching_) {
      list.erase(it);
      return true;
    }
    if (std::find(pendingRemoves_.begin(), pendingRemoves_.end(), id) != pendingRemoves_.end()) return false;
    pendingRemoves_.push_back(id);
    return true;
  }
  return false;
}

void FingerInput::Dispatch(Channel channel, const Finger& finger) {
  // Handlers may (un)subscribe; those changes wait in the pending lists, so this list stays put.
  dispatching_ = true;
  for (const Subscriber& s : subscribers_[channel]) s.handler(finger);
  dispatching_ = false;
  ApplyPendingSubscriptions();
}

void FingerInput::ApplyPendingSubscriptions() {
  for (int id : pendingRemoves_) {
    for (auto& list : subscribers_) {
      std::erase_if(list, [id](const Subscriber& s) { return s.id == id; });
    }
  }
  pendingRemoves_.clear();
  for (PendingAdd& p : pendingAdds_) subscribers_[p.channel].push_back(std::move(p.subscriber));
  pendingAdds_.clear();
}

}  // namespace engine
