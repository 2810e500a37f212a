/*
 * Carries out the calls made on tween handles: queries, playback control and settings. A handle
 * holds an id that is looked up afresh on each call, so once the tween is gone queries give false
 * or 0 and other calls do nothing. Queries and settings also reach tweens inside a sequence, while
 * playback control goes through Controllable and leaves them alone. Loops and delay are fixed once
 * the core is locked, and the relative flag once the start value is captured.
 */
#include "engine/tween/Tween.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

using tween_detail::TweenCore;

namespace {

TweenCore* Find(TweenId id) { return TweenSystem::Lookup(id); }

// Control calls go to root tweens only; a nested tween belongs to its sequence.
TweenCore* Controllable(TweenId id) {
  TweenCore* c = Find(id);
  return c && !c->parent ? c : nullptr;
}

}  // namespace

bool TweenHandle::active() const { return Find(id_) != nullptr; }

bool TweenHandle::IsPlaying() const {
  TweenCore* c = Find(id_);
  if (!c) return false;
  // Asks the root because a nested tween's own flag is set when it is adopted and would not show
  // that the sequence is paused.
  return c->Root().playing && !c->complete;
}

bool TweenHandle::IsComplete() const {
  TweenCore* c = Find(id_);
  return c && c->complete;
}

float TweenHandle::Elapsed() const {
  TweenCore* c = Find(id_);
  if (!c) return 0;
  // A nested tween has its place on the sequence's timeline, where a negative position shows as 0;
  // a root tween has its own clock.
  return static_cast<float>(c->parent ? std::max(c->position, 0.0) : c->elapsed);
}

float TweenHandle::Duration() const {
  TweenCore* c = Find(id_);
  return c ? c->duration : 0;
}

int TweenHandle::CompletedLoops() const {
  TweenCore* c = Find(id_);
  return c ? c->completedLoops : 0;
}

void TweenHandle::Kill(bool complete) {
  if (TweenCore* c = Controllable(id_)) c->system->KillRoot(*c, complete);
}

void TweenHandle::Complete() {
  if (TweenCore* c = Controllable(id_)) c->system->CompleteRoot(*c);
}

void TweenHandle::Pause() {
  if (TweenCore* c = Controllable(id_)) c->playing = false;
}

void TweenHandle::Play() {
  // A complete tween is not set playing again, here or in TogglePause.
  if (TweenCore* c = Controllable(id_); c && !c->complete) c->playing = true;
}

void TweenHandle::TogglePause() {
  if (TweenCore* c = Controllable(id_)) {
    if (c->playing) {
      c->playing = false;
    } else if (!c->complete) {
      c->playing = true;
    }
  }
}

void TweenHandle::Restart(bool includeDelay) {
  if (TweenCore* c = Controllable(id_)) c->system->RestartRoot(*c, includeDelay);
}

void TweenHandle::Rewind() {
  if (TweenCore* c = Controllable(id_)) {
    c->system->RestartRoot(*c, true);
    // Comes after the restart, so the tween ends up paused whatever the restart did to the flag.
    c->playing = false;
  }
}

void TweenHandle::Goto(float seconds, bool andPlay) {
  TweenCore* c = Controllable(id_);
  if (!c) return;
  // The flag is up while the jump below runs, so a callback fired by it cannot start a second jump
  // halfway through.
  if (c->busy) {
    Log::Error("Tween.Goto called from the tween's own callback; ignored");
    return;
  }
  // Times outside the tween go to the nearer end: with a full length of 4, 10 becomes 4 and -1
  // becomes 0.
  double t = std::clamp(static_cast<double>(seconds), 0.0, c->FullLength());
  c->busy = true;
  tween_detail::Goto(*c, t, false);
  c->busy = false;
  c->elapsed = t;
  // Read after the jump, which may have completed the tween; andPlay then has no effect.
  c->playing = andPlay && !c->complete;
}

// ---------------------------------------------------------------- settings

template <class Self>
Self TweenSettings<Self>::SetLoops(int loops, LoopType type) {
  if (TweenCore* c = Find(id_)) {
    if (c->locked) {
      Log::Error("Tween.SetLoops on a tween that has started or sits in a sequence; ignored");
    } else {
      // Any negative count is stored as -1, and 0 is raised to 1.
      c->loops = loops < 0 ? -1 : std::max(loops, 1);
      c->loopType = type;
    }
  }
  return self();
}

template <class Self>
Self TweenSettings<Self>::SetDelay(float seconds) {
  if (TweenCore* c = Find(id_)) {
    if (c->locked) {
      Log::Error("Tween.SetDelay on a tween that has started or sits in a sequence; ignored");
    } else {
      c->delay = std::max(0.0f, seconds);
    }
  }
  return self();
}

template <class Self>
Self TweenSettings<Self>::SetUnscaled(bool unscaled) {
  // There is no lock check, so this can change while the tween runs, as can auto-kill, time scale
  // and the callbacks.
  if (TweenCore* c = Find(id_)) c->unscaled = unscaled;
  return self();
}

template <class Self>
Self TweenSettings<Self>::SetTarget(const Object* target) {
  if (TweenCore* c = Find(id_)) {
    // Passing null clears the flag too, so the tween counts as having no target.
    c->hasTarget = target != nullptr;
    c->target = Ref<Object>(const_cast<Object*>(target));
  }
  return self();
}

template <class Self>
Self TweenSettings<Self>::SetAutoKill(bool autoKill) {
  if (TweenCore* c = Find(id_)) c->autoKill = autoKill;
  return self();
}

template <class Self>
Self TweenSettings<Self>::SetTimeScale(float scale) {
  // Time can stand still but not run backwards.
  if (TweenCore* c = Find(id_)) c->timeScale = std::max(0.0f, scale);
  return self();
}

template <class Self>
Self TweenSettings<Self>::OnStart(std::function<void()> fn) {
  // There is one slot for each event, so a second call replaces the first callback.
  if (TweenCore* c = Find(id_)) c->onStart = std::move(fn);
  return self();
}

template <class Self>
Self TweenSettings<Self>::OnUpdate(std::function<void()> fn) {
  if (TweenCore* c = Find(id_)) c->onUpdate = std::move(fn);
  return self();
}

template <class Self>
Self TweenSettings<Self>::OnStepComplete(std::function<void()> fn) {
  if (TweenCore* c = Find(id_)) c->onStepComplete = std::move(fn);
  return self();
}

template <class Self>
Self TweenSettings<Self>::OnComplete(std::function<void()> fn) {
  if (TweenCore* c = Find(id_)) c->onComplete = std::move(fn);
  return self();
}

template <class Self>
Self TweenSettings<Self>::OnKill(std::function<void()> fn) {
  if (TweenCore* c = Find(id_)) c->onKill = std::move(fn);
  return self();
}

// The member bodies are defined here and not in the header, so each handle type needs its own
// instantiation.
template class TweenSettings<Tween>;
template class TweenSettings<Sequence>;

// ---------------------------------------------------------------- tween-only settings

Tween Tween::SetEase(Ease ease) {
  if (TweenCore* c = Find(id_)) {
    c->ease = ease;
    // Back to NaN, so the shape of an earlier SetEase does not carry over to the new curve.
    c->easeParams = {};
  }
  return *this;
}

Tween Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  if (TweenCore* c = Find(id_)) {
    c->ease = ease;
    c->easeParams = {overshootOrAmplitude, period};
  }
  return *this;
}

Tween Tween::SetRelative(bool relative) {
  if (TweenCore* c = Find(id_)) {
    // Capture takes the flag as an argument, so a later change would come too late.
    if (c->captured) {
      Log::Error("Tween.SetRelative after the tween read its start value; ignored");
    } else {
      c->relative = relative;
    }
  }
  return *this;
}

Tween Tween::SetSnapping(bool snapping) {
  if (TweenCore* c = Find(id_)) c->snapping = snapping;
  return *this;
}

Tween Tween::From() {
  TweenCore* c = Find(id_);
  if (!c) return *this;
  if (c->captured || !c->driver) {
    Log::Error("Tween.From on a tween that has already started; ignored");
    return *this;
  }
  // A driver may hold a raw pointer to the target, so it must not be called once the target is
  // gone.
  if (tween_detail::TargetGone(*c)) return *this;
  // Captures at once instead of at the first update, so the object jumps to its starting value
  // right away. The relative flag is used here, so SetRelative has to come before From. Marking
  // the tween captured refuses a second From, which would read the value already jumped to.
  c->driver->Capture(c->relative, true);
  c->captured = true;
  c->driver->Apply(0, 0, c->snapping);
  return *this;
}

}  // namespace engine
