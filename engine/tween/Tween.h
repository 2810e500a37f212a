#pragma once
// Handles to running tweens. A handle is an index and a generation into the tween system's slot
// table: once the tween is killed (or completes and is auto-killed) the handle reads as inactive and
// every call on it does nothing, so a stale handle can be kept and tested safely.
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class Object;

/// Identity of a tween or sequence; zero generation is null.
struct TweenId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  bool operator==(const TweenId&) const = default;
  explicit operator bool() const { return generation != 0; }
};

/// What happens at the end of each loop but the last.
enum class LoopType {
  Restart,      ///< jump back to the start
  Yoyo,         ///< play backwards, then forwards again
  Incremental,  ///< carry on from the end by the same change
};

/// The part every tween handle shares (used where a tween of any kind is accepted).
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(TweenId id) : id_(id) {}

  TweenId id() const { return id_; }
  /// Not yet killed. Inside a sequence, a tween stays active as long as its sequence.
  bool active() const;
  explicit operator bool() const { return active(); }
  bool IsPlaying() const;
  /// Reached its end (a tween that is not auto-killed stays complete until restarted).
  bool IsComplete() const;
  /// Seconds played since the start, delay and completed loops included.
  float Elapsed() const;
  /// Length of one loop in seconds, delay excluded.
  float Duration() const;
  int CompletedLoops() const;
  bool operator==(const TweenHandle& o) const { return id_ == o.id_; }

  // Control. Calls on a tween nested in a sequence are ignored: control the sequence.
  /// Stops and frees the tween; with `complete` it first jumps to the end, running the callbacks it
  /// passes (sequence callbacks, OnStepComplete, OnComplete). OnKill runs in both cases.
  void Kill(bool complete = false);
  /// Jumps to the end (the end of the current loop for infinite loops), running the callbacks passed.
  void Complete();
  void Pause();
  void Play();
  void TogglePause();
  /// Back to the start (values restored, no callbacks) and playing; the delay is waited again unless
  /// `includeDelay` is false.
  void Restart(bool includeDelay = true);
  /// Back to the start and paused.
  void Rewind();
  /// Jumps to `seconds` (delay included) without running callbacks; plays on when `andPlay`.
  void Goto(float seconds, bool andPlay = false);

 protected:
  TweenId id_;
};

/// Settings shared by tweens and sequences; each returns the handle so calls chain.
template <class Self>
class TweenSettings : public TweenHandle {
 public:
  TweenSettings() = default;
  explicit TweenSettings(TweenId id) : TweenHandle(id) {}
  /// Plays `loops` times (-1 forever). A tween inside a sequence cannot loop forever (it plays once).
  Self SetLoops(int loops, LoopType type = LoopType::Restart);
  /// Waits `seconds` before starting (inside a sequence the delay is part of its place there).
  Self SetDelay(float seconds);
  /// Runs on unscaled time (not slowed or stopped by the time scale).
  Self SetUnscaled(bool unscaled = true);
  /// Ties the tween to an object: it dies silently (no callbacks) once the object is destroyed, and
  /// tween::Kill(object) finds it.
  Self SetTarget(const Object* target);
  /// Kept after completion (so Restart works) when false; the default frees it at its end.
  Self SetAutoKill(bool autoKill);
  /// Multiplies the time that reaches this tween.
  Self SetTimeScale(float scale);
  Self OnStart(std::function<void()> fn);
  Self OnUpdate(std::function<void()> fn);
  Self OnStepComplete(std::function<void()> fn);
  Self OnComplete(std::function<void()> fn);
  Self OnKill(std::function<void()> fn);

 private:
  Self self() const { return Self(id_); }
};

/// A single tween: one value (or transform property) from its start to its end.
class Tween : public TweenSettings<Tween> {
 public:
  Tween() = default;
  explicit Tween(TweenId id) : TweenSettings(id) {}
  Tween SetEase(Ease ease);
  Tween SetEase(Ease ease, float overshootOrAmplitude, float period = std::numeric_limits<float>::quiet_NaN());
  /// The end value is an offset from the start value read when the tween starts.
  Tween SetRelative(bool relative = true);
  /// Values are rounded to whole units as they are set.
  Tween SetSnapping(bool snapping = true);
  /// Plays from the given end value to the current one: reads the current value now, sets the given
  /// one at once, and tweens back.
  Tween From();
};

extern template class TweenSettings<Tween>;

}  // namespace engine
