#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::tween_detail {
namespace {

// Float frame times summed up land a hair off round figures (30 × 1/60 s); anything this close to
// a point in time counts as having reached it, so events fall on the frame that crosses them.
constexpr double kEps = 1e-6;
// More loops than this in one update (a tiny loop and a long frame) are skipped over silently.
constexpr int kMaxLoopsPerUpdate = 1000;

struct LoopPos {
  int loop;
  double pos;  // within the loop; -1 for "before the start"
  bool done;
};

// Where `local` (time after the delay, >= 0) falls; a point within kEps of a loop's end is the
// start of the next loop (or the end, for the last one).
LoopPos Locate(const TweenCore& c, double local) {
  const double d = c.duration;
  if (!c.infinite() && local >= d * c.loops - kEps) return {c.loops - 1, d, true};
  double loops = std::floor((local + kEps) / d);
  loops = std::min(loops, static_cast<double>(std::numeric_limits<int>::max() - 1));
  int loop = static_cast<int>(loops);
  double pos = std::max(0.0, local - loop * d);
  return {loop, pos, false};
}

// An update stops as soon as a callback kills the tween or destroys its owner (or the owner of the
// sequence it sits in), so no later callback of it runs for a dead object.
bool Halted(TweenCore& c) { return c.killed || TargetGone(c) || (c.parent && TargetGone(c.Root())); }

// Runs a callback of `c` that happens `remaining` seconds before the end of this update.
bool Call(TweenCore& c, const std::function<void()>& fn, double remaining) {
  if (Halted(c)) return false;
  if (!fn) return true;
  CallbackClock& clock = Clock();
  if (clock.advancing && !clock.frozen) clock.remaining = std::max(0.0, remaining);
  fn();
  return !Halted(c);
}

void GotoTweener(TweenCore& c, double t, bool fire, int increments, double after) {
  c.position = t;
  if (c.inert) return;
  if (TargetGone(c)) {
    c.inert = true;
    return;
  }
  double local = t - c.delay;
  if (local < -kEps) {  // back inside the delay
    if (c.captured) c.driver->Apply(0, increments, c.snapping);
    c.completedLoops = 0;
    c.complete = false;
    return;
  }
  local = std::max(local, 0.0);
  if (!c.captured) {
    c.driver->Capture(c.relative, false);
    c.captured = true;
  }
  if (!c.startFired) {
    c.startFired = true;
    if (fire && !Call(c, c.onStart, local + after)) return;
  }
  const bool wasComplete = c.complete;
  if (c.duration <= 0) {  // zero length: at its end on its first update, loops or not
    c.driver->Apply(1, increments, c.snapping);
    c.complete = true;
    int newly = std::max(c.loops, 1) - c.completedLoops;
    c.completedLoops = std::max(c.loops, 1);
    if (!fire || wasComplete) return;
    if (!Call(c, c.onUpdate, after)) return;
    if (newly > 0 && !Call(c, c.onStepComplete, local + after)) return;
    Call(c, c.onComplete, local + after);
    return;
  }
  LoopPos lp = Locate(c, local);
  double frac = lp.pos / c.duration;
  if (c.loopType == LoopType::Yoyo && lp.loop % 2 == 1) frac = 1 - frac;
  int total = increments + (c.loopType == LoopType::Incremental ? lp.loop : 0);
  c.driver->Apply(EvaluateEase(c.ease, static_cast<float>(frac), c.easeParams), total, c.snapping);
  int loopsDone = lp.done ? c.loops : lp.loop;
  int newly = loopsDone - c.completedLoops;
  c.completedLoops = loopsDone;
  c.complete = lp.done;
  if (!fire) return;
  if (!Call(c, c.onUpdate, after)) return;
  for (int i = 0; i < std::min(newly, kMaxLoopsPerUpdate); ++i) {
    double loopEnd = static_cast<double>(loopsDone - newly + i + 1) * c.duration;
    if (!Call(c, c.onStepComplete, local - loopEnd + after)) return;
  }
  if (lp.done && !wasComplete) Call(c, c.onComplete, local - c.duration * c.loops + after);
}

// Plays the timeline of `c` from a to b (timeline seconds; a < 0 means from before the start).
void RenderForward(TweenCore& c, double a, double b, bool fire, int increments, double after) {
  for (std::size_t i = 0; i < c.items.size(); ++i) {
    SequenceItem& it = c.items[i];
    if (it.start > b + kEps) break;  // sorted: nothing later is reached yet
    if (!it.tween) {
      if (fire && it.start > a + kEps && !Call(c, it.callback, b - it.start + after)) return;
      continue;
    }
    double end = it.start + it.length;
    if (a >= 0 && end <= a + kEps) continue;  // already at its end
    Goto(*it.tween, std::max(b - it.start, 0.0), fire, increments, after);
    if (Halted(c)) return;
  }
}

// Plays the timeline backwards from a down to b, silently (a > length means from beyond the end).
void RenderBackward(TweenCore& c, double a, double b, int increments) {
  for (std::size_t i = c.items.size(); i-- > 0;) {
    SequenceItem& it = c.items[i];
    if (!it.tween) continue;
    if (it.start >= a - kEps) continue;             // already back at its start
    if (it.start + it.length < b - kEps) continue;  // not reached on the way back
    Goto(*it.tween, std::clamp(b - it.start, 0.0, it.length), false, increments);
    if (Halted(c)) return;
  }
}

void PlayLoop(TweenCore& c, int loop, double from, double to, bool fire, int increments, double after) {
  int total = increments + (c.loopType == LoopType::Incremental ? loop : 0);
  if (c.loopType == LoopType::Yoyo && loop % 2 == 1) {
    const double d = c.duration;
    RenderBackward(c, from < 0 ? d + 1 : d - from, d - to, total);
  } else {
    RenderForward(c, from, to, fire, total, after);
  }
}

// Marks a nested tween as not yet played, keeping its captured start (incremental loops go on
// from where the last loop ended instead of rewinding).
void ResetForReplay(TweenCore& c) {
  c.position = -1;
  c.completedLoops = 0;
  c.complete = false;
  for (auto& it : c.items) {
    if (it.tween) ResetForReplay(*it.tween);
  }
}

void BeginLoop(TweenCore& c) {
  switch (c.loopType) {
    case LoopType::Restart:
      for (std::size_t i = c.items.size(); i-- > 0;) {
        if (c.items[i].tween) Rewind(*c.items[i].tween);
      }
      break;
    case LoopType::Incremental:
      for (auto& it : c.items) {
        if (it.tween) ResetForReplay(*it.tween);
      }
      break;
    case LoopType::Yoyo:
      break;
  }
}

void GotoSequence(TweenCore& c, double t, bool fire, int increments, double after) {
  double prev = c.position;
  if (c.inert || TargetGone(c)) {
    c.inert = true;
    c.position = t;
    return;
  }
  c.locked = true;
  if (prev >= 0 && t < prev) {  // going back: rewind, then play up to t silently
    Rewind(c);
    prev = -1;
    fire = false;
  }
  c.position = t;
  double local = t - c.delay;
  if (local < -kEps) return;
  local = std::max(local, 0.0);
  if (!c.startFired) {
    c.startFired = true;
    if (fire && !Call(c, c.onStart, local + after)) return;
  }
  const bool wasComplete = c.complete;
  if (wasComplete) return;
  const double d = c.duration;
  if (d <= kEps) {  // only zero-length items: all of them at once
    RenderForward(c, -1, 0, fire, increments, local + after);
    if (Halted(c)) return;
    c.complete = true;
    c.completedLoops = std::max(c.loops, 1);
    if (!fire || !Call(c, c.onUpdate, after) || !Call(c, c.onStepComplete, local + after)) return;
    Call(c, c.onComplete, local + after);
    return;
  }
  double prevLocal = prev - c.delay;
  LoopPos from = prev < 0 || prevLocal < -kEps ? LoopPos{0, -1, false} : Locate(c, std::max(prevLocal, 0.0));
  LoopPos to = Locate(c, local);
  int loop = from.loop;
  double pos = from.pos;
  int crossed = 0;
  while (true) {
    const bool last = loop >= to.loop;
    double loopEnd = static_cast<double>(loop + 1) * d;
    PlayLoop(c, loop, pos, last ? to.pos : d, fire, increments,
             (last ? local - to.pos - to.loop * d : local - loopEnd) + after);
    if (Halted(c) || last) break;
    c.completedLoops = loop + 1;
    if (fire && !Call(c, c.onStepComplete, local - loopEnd + after)) return;
    ++loop;
    pos = -1;
    if (++crossed > kMaxLoopsPerUpdate) loop = to.loop;
    BeginLoop(c);
    if (Halted(c)) return;
  }
  if (Halted(c)) return;
  c.completedLoops = to.done ? c.loops : to.loop;
  c.complete = to.done;
  if (!fire || !Call(c, c.onUpdate, after)) return;
  if (to.done) {
    double over = local - d * c.loops + after;
    if (!Call(c, c.onStepComplete, over)) return;
    Call(c, c.onComplete, over);
  }
}

}  // namespace

double TweenCore::FullLength() const {
  if (infinite()) return std::numeric_limits<double>::infinity();
  return delay + static_cast<double>(std::max(duration, 0.0f)) * loops;
}

bool TargetGone(const TweenCore& c) { return c.hasTarget && !c.target.alive(); }

CallbackClock& Clock() {
  static CallbackClock clock;
  return clock;
}

void Goto(TweenCore& c, double t, bool fire, int increments, double after) {
  if (c.kind == TweenCore::Kind::Tweener) {
    GotoTweener(c, t, fire, increments, after);
  } else {
    GotoSequence(c, t, fire, increments, after);
  }
}

void Rewind(TweenCore& c) {
  if (c.kind == TweenCore::Kind::Tweener) {
    if (c.captured && !c.inert && !TargetGone(c)) c.driver->Apply(0, 0, c.snapping);
  } else {
    for (std::size_t i = c.items.size(); i-- > 0;) {
      if (c.items[i].tween) Rewind(*c.items[i].tween);
    }
  }
  c.position = -1;
  c.completedLoops = 0;
  c.complete = false;
}

void Finish(TweenCore& c) {
  if (c.complete) return;
  if (!c.infinite()) {
    Goto(c, c.FullLength(), true);
    return;
  }
  // Endless loops end at the end of the loop they are in: play as if that were the last one.
  int loop = 0;
  double local = c.position - c.delay;
  if (c.position >= 0 && local > 0 && c.duration > 0) loop = Locate(c, local).loop;
  c.loops = loop + 1;
  Goto(c, c.FullLength(), true);
  c.loops = -1;
  if (!c.killed) c.complete = true;
}

}  // namespace engine::tween_detail
