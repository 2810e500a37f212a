#pragma once
// The tween system: owns every tween and sequence of one world and advances them once a frame, in the
// frame loop's tween slot (after delayed calls and routines, before late updates).
//
// Timing rules:
// - A tween's clock starts on the frame it is created: created before or during the tween slot (in
//   an update, a delayed call, a routine or another tween's callback), it gets that frame's whole
//   frame time in the same slot; created later in the frame (late update, camera rig, render), its
//   first advance is the next frame's slot. So a 0.5 s interval started in an update ends in the
//   frame that brings the game's time 0.5 s past the start of that frame; an event at time t runs in
//   the first frame whose advance reaches t, never earlier.
// - Scaled time (the frame's deltaTime) unless SetUnscaled; nothing moves while the time scale is 0.
// - A zero-length tween completes on its first update, loops or not.
// - Tweens advance in the order they were created; callbacks at the same instant of one sequence run
//   in the order they were added.
// - A tween whose target is destroyed (or is being destroyed) dies silently: no callbacks, not even
//   OnKill, so nothing runs into freed memory. Nested tweens with a dead target go quiet inside
//   their sequence, which plays on.
// - Killed tweens are freed at the end of the tween slot; their handles read as inactive at once.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class TweenSystem final : public WorldSystem {
 public:
  explicit TweenSystem(World& world);
  ~TweenSystem() override;

  /// The tween system of the current world, or null when none is installed.
  static TweenSystem* Current();

  void OnTweens() override;

  /// Root tweens and sequences that are alive (running, paused or kept after completion).
  std::size_t ActiveCount() const;

  // Used by the handle classes and the tween functions.
  tween_detail::TweenCore* Create(tween_detail::TweenCore::Kind kind);
  static tween_detail::TweenCore* Lookup(TweenId id);
  /// Kills `core` and what it holds; OnKill runs when `callOnKill`.
  void Kill(tween_detail::TweenCore& core, bool callOnKill);
  /// Kill with or without completing first, as TweenHandle::Kill (deferred inside its own update).
  void KillRoot(tween_detail::TweenCore& core, bool complete);
  void CompleteRoot(tween_detail::TweenCore& core);
  void RestartRoot(tween_detail::TweenCore& core, bool includeDelay);
  /// Root tweens whose target is `target`, in creation order.
  std::vector<tween_detail::TweenCore*> RootsOf(const Object* target) const;
  std::vector<tween_detail::TweenCore*> Roots() const;

 private:
  void Advance(tween_detail::TweenCore& core, double dt);
  void RunPending(tween_detail::TweenCore& core);
  void Settle(tween_detail::TweenCore& core);
  void Collect();

  World& world_;
  std::vector<std::unique_ptr<tween_detail::TweenCore>> cores_;
  std::vector<tween_detail::TweenCore*> roots_;
  bool dirty_ = false;
};

}  // namespace engine
