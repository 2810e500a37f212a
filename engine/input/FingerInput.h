#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/input/Finger.h"
#include "engine/input/InputSource.h"

namespace engine {

class InputRecorder;

/// Turns raw pointer events into finger lifecycles and finger events, once per frame.
///
/// Each frame BeginFrame polls every source (in the order added), applies their events in order, and
/// then sends: every down (fingers that went down this frame, in the order they went down), then every
/// update (each finger that was down at any moment this frame, including on its down and up frames),
/// then every up. Several moves of one finger in a frame collapse to its last position; a down and an
/// up in the same frame still send down, update and up. Every event of a frame sees the finger as it is
/// after all of that frame's raw events. Sources share the finger numbers 0..9.
class FingerInput {
 public:
  FingerInput();
  ~FingerInput();
  FingerInput(const FingerInput&) = delete;
  FingerInput& operator=(const FingerInput&) = delete;

  /// Takes ownership of a source; returns it for the caller's later use (e.g. asking a script if it is done).
  InputSource& AddSource(std::unique_ptr<InputSource> source);
  void ClearSources();

  /// Decides, at a finger's down event, whether it went down over UI. Without a test nothing is over UI.
  void SetOverGuiTest(std::function<bool(Vec2)> test);
  /// When off, only the first finger that goes down is tracked; fingers that go down while it is held
  /// are ignored until they are lifted, even if the tracked finger is lifted first.
  void SetMultiTouchEnabled(bool enabled);
  bool MultiTouchEnabled() const { return multiTouch_; }
  /// Every raw event taken from the sources is also written here (not owned; null to stop).
  /// Events that contradict a finger's state (a move for a finger that is not down) are dropped first.
  void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }

  /// Polls the sources and sends this frame's finger events. Not to be called from a finger event.
  void BeginFrame(int frame, double unscaledTime);

  /// Finger events. Connect with an owner (`onFingerDown.Connect(this, fn)`) and the connection ends
  /// with it; a connection made inside a handler hears from the next event sent.
  Signal<const Finger&> onFingerDown;
  Signal<const Finger&> onFingerUpdate;
  Signal<const Finger&> onFingerUp;

  /// Fingers that are down after this frame's events, in the order they went down.
  const std::vector<Finger>& Fingers() const { return fingers_; }

 private:
  // What the raw events say about one finger number.
  struct Slot {
    bool rawDown = false;  // between a raw down and its up
    bool ignored = false;  // went down while multi-touch was off and another finger was tracked
    int entry = -1;        // index into frame_ of the tracked finger, or -1
    double downTime = 0;
  };

  void Apply(const RawTouch& touch, int frame, double unscaledTime);

  std::vector<std::unique_ptr<InputSource>> sources_;
  std::function<bool(Vec2)> overGui_;
  bool multiTouch_ = true;
  InputRecorder* recorder_ = nullptr;

  std::array<Slot, kMaxFingers> slots_{};
  std::vector<Finger> fingers_;  // down after the last frame
  std::vector<Finger> frame_;    // every finger of the frame being sent
  std::vector<RawTouch> raw_;

  bool inFrame_ = false;
};

}  // namespace engine
