#pragma once
// Internal to engine/tween: the state behind a tween handle and the timeline logic. Game code uses
// Tween, Sequence and the functions of Tweens.h instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenSystem;

namespace tween_detail {

/// Reads and writes the tweened property. Capture reads the start once the tween starts; Apply sets
/// the value for eased progress `eased` after `increments` whole incremental loops.
class TweenDriver {
 public:
  virtual ~TweenDriver() = default;
  /// Reads the start (with `relative` the end becomes start + end); with `from` start and end swap.
  virtual void Capture(bool relative, bool from) = 0;
  virtual void Apply(float eased, int increments, bool snapping) = 0;
};

struct TweenCore;

/// One placed item of a sequence: a nested tween, or a callback when `tween` is null.
struct SequenceItem {
  TweenCore* tween = nullptr;
  std::function<void()> callback;
  double start = 0;
  double length = 0;
};

struct TweenCore {
  enum class Kind : std::uint8_t { Tweener, Sequence };

  TweenSystem* system = nullptr;
  TweenId id;
  Kind kind = Kind::Tweener;

  // Settings.
  float delay = 0;
  float duration = 0;  // one loop; for a sequence, the length of its timeline
  int loops = 1;       // -1 forever
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  EaseParams easeParams;
  float timeScale = 1;
  bool relative = false;
  bool snapping = false;
  bool unscaled = false;
  bool autoKill = true;
  bool hasTarget = false;
  Ref<Object> target;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
  std::unique_ptr<TweenDriver> driver;
  std::vector<SequenceItem> items;  // sorted by start, stable
  double lastPlacedStart = 0;
  TweenCore* parent = nullptr;

  // State.
  double elapsed = 0;    // clock of a root tween, delay included
  double position = -1;  // last rendered time (delay included); negative before the first render
  int completedLoops = 0;
  bool playing = true;
  bool captured = false;
  bool startFired = false;
  bool complete = false;
  bool completeFired = false;
  bool killed = false;
  bool locked = false;  // started or nested: no more items
  bool inert = false;   // its target died while nested: renders nothing, calls nothing
  bool busy = false;    // inside its own update
  double firstFrame = 1;  // share of its first frame it plays (started by a callback mid-frame)
  enum class Pending : std::uint8_t { None, Complete, Restart, RestartNoDelay };
  Pending pending = Pending::None;

  bool infinite() const { return loops < 0; }
  /// Delay plus every loop (infinite for endless loops).
  double FullLength() const;
  TweenCore& Root() {
    TweenCore* c = this;
    while (c->parent) c = c->parent;
    return *c;
  }
};

/// Where in the frame the running tween callback happens, so that a tween it starts begins at that
/// instant rather than at the start of the frame.
struct CallbackClock {
  bool advancing = false;  // inside a root tween's frame advance
  bool frozen = false;     // inside a jump (Complete) made from a callback: keep the outer instant
  double frameTime = 0;    // the advancing root's whole time this frame
  double remaining = 0;    // its time left in this frame after the running callback's instant
};
CallbackClock& Clock();

/// Renders `c` at time `t` (delay included; may lie past its end). With `fire`, callbacks passed on
/// the way run. `increments` counts incremental loops of the enclosing sequences; `after` is the
/// time the enclosing timelines still play past `t` in this update.
void Goto(TweenCore& c, double t, bool fire, int increments = 0, double after = 0);
/// Puts `c` and everything in it back to the start values, silently.
void Rewind(TweenCore& c);
/// Jumps to the end, running the callbacks passed; infinite loops end at the end of the current loop.
void Finish(TweenCore& c);
/// Whether a target was set and is gone (or being destroyed).
bool TargetGone(const TweenCore& c);

}  // namespace tween_detail
}  // namespace engine
