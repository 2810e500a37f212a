/*
 * Owns the tweens of one world, advances the root ones each pass and resolves handles through a
 * slot table shared by all systems. OnTweens feeds scaled frame time to Advance, which renders,
 * carries out parked requests, then kills or stops a completed tween. A complete or restart
 * request that arrives while the tween is busy is parked in its pending field, so its timeline
 * never jumps in the middle of its own update. Kill only marks a tween and retires its handle;
 * Collect frees the memory after the pass.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

namespace engine {
namespace {

using tween_detail::TweenCore;

// Slot table behind tween handles: a slot's generation changes when its tween dies, so an old
// handle never reaches a tween that reused the slot. Main thread only, like the rest of the engine.
struct Slot {
  TweenCore* core = nullptr;
  std::uint32_t generation = 1;
};
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);  // slot 0 is never used
  return slots;
}
std::vector<std::uint32_t>& FreeSlots() {
  static std::vector<std::uint32_t> free;
  return free;
}

TweenId Register(TweenCore* core) {
  auto& slots = Slots();
  std::uint32_t index;
  if (!FreeSlots().empty()) {
    index = FreeSlots().back();
    FreeSlots().pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[index].core = core;
  return TweenId{index, slots[index].generation};
}

void Unregister(TweenId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
  slots[id.index].core = nullptr;
  // Generation 0 means null, so a counter that wraps goes on to 1.
  if (++slots[id.index].generation == 0) slots[id.index].generation = 1;
  FreeSlots().push_back(id.index);
}

World* gCachedWorld = nullptr;
TweenSystem* gCachedSystem = nullptr;

}  // namespace

TweenSystem::TweenSystem(World& world) : world_(world) {}

TweenSystem::~TweenSystem() {
  // The slot table outlives this system, so ids still live are retired here; otherwise old handles
  // would resolve to freed memory. No OnKill runs.
  for (auto& c : cores_) {
    if (!c->killed) {
      c->killed = true;
      Unregister(c->id);
    }
  }
  // Without this, a new world at the same address would be handed the destroyed system.
  if (gCachedSystem == this) {
    gCachedSystem = nullptr;
    gCachedWorld = nullptr;
  }
}

TweenSystem* TweenSystem::Current() {
  World* world = World::Current();
  if (!world) return nullptr;
  if (world != gCachedWorld || !gCachedSystem) {
    gCachedWorld = world;
    gCachedSystem = world->GetSystem<TweenSystem>();
  }
  return gCachedSystem;
}

TweenCore* TweenSystem::Lookup(TweenId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return nullptr;
  return slots[id.index].core;
}

TweenCore* TweenSystem::Create(TweenCore::Kind kind) {
  auto core = std::make_unique<TweenCore>();
  core->system = this;
  core->kind = kind;
  core->id = Register(core.get());
  if (kind == TweenCore::Kind::Sequence) core->ease = Ease::Linear;
  // Started by a tween callback in the middle of the tween slot: it plays only the rest of the frame.
  const auto& clock = tween_detail::Clock();
  if (clock.advancing && clock.frameTime > 0) {
    // Kept as a share, not seconds, so it holds across different time scales: with 0.04 s left of
    // a 0.1 s frame the share is 0.4, and a new tween whose own step is 0.05 s plays 0.02 s.
    core->firstFrame = std::clamp(clock.remaining / clock.frameTime, 0.0, 1.0);
  }
  TweenCore* raw = core.get();
  cores_.push_back(std::move(core));
  roots_.push_back(raw);
  return raw;
}

void TweenSystem::OnTweens() {
  const TimeState& time = world_.time();
  // Index loop: tweens created by callbacks are appended and advanced in this same pass.
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    TweenCore* c = roots_[i];
    if (c->killed || c->parent || !c->playing) continue;
    if (tween_detail::TargetGone(*c)) {
      Kill(*c, false);
      continue;
    }
    double dt = static_cast<double>(c->unscaled ? time.unscaledDeltaTime : time.deltaTime) * c->timeScale;
    Advance(*c, dt);
  }
  Collect();
}

void TweenSystem::Advance(TweenCore& c, double dt) {
  // A tween not yet rendered passes even with zero time, so without a delay it still captures its
  // start and fires OnStart.
  if (dt <= 0 && c.position >= 0) return;  // time stands still: nothing to render
  dt = std::max(dt, 0.0);
  double played = dt * c.firstFrame;
  c.firstFrame = 1;
  auto& clock = tween_detail::Clock();
  const tween_detail::CallbackClock outer = clock;
  clock = {true, false, dt, 0};
  double t = c.elapsed + played;
  c.busy = true;
  tween_detail::Goto(c, t, true);
  c.busy = false;
  // Stored before RunPending, because a parked restart sets elapsed itself and would be
  // overwritten by a later store.
  c.elapsed = std::min(t, c.FullLength());
  RunPending(c);
  // For example, a 1 s tween at 0.95 that plays 0.1 reaches 1.05, which leaves 0.05 s for a tween
  // started in OnKill.
  if (c.complete) clock.remaining = std::max(0.0, t - c.FullLength());  // OnKill at the end's instant
  Settle(c);
  clock = outer;
}

namespace {
// Jumps made from code keep the instant of the callback they run in (if any) for new tweens.
struct FrozenClock {
  bool saved = tween_detail::Clock().frozen;
  FrozenClock() { tween_detail::Clock().frozen = true; }
  ~FrozenClock() { tween_detail::Clock().frozen = saved; }
};
}  // namespace

void TweenSystem::RunPending(TweenCore& c) {
  FrozenClock frozen;
  // Requests made from the tween's own callbacks, carried out once its update has returned.
  for (int guard = 0; guard < 8 && !c.killed && c.pending != TweenCore::Pending::None; ++guard) {
    auto p = c.pending;
    c.pending = TweenCore::Pending::None;
    c.busy = true;
    if (p == TweenCore::Pending::Complete) {
      tween_detail::Finish(c);
    } else {
      tween_detail::Rewind(c);
      c.elapsed = p == TweenCore::Pending::Restart ? 0 : c.delay;
      c.playing = true;
    }
    c.busy = false;
  }
}

void TweenSystem::Settle(TweenCore& c) {
  if (c.killed || !c.complete) return;
  if (c.autoKill) {
    Kill(c, true);
  } else {
    c.playing = false;
  }
}

void TweenSystem::Kill(TweenCore& c, bool callOnKill) {
  if (c.killed) return;
  c.killed = true;
  c.playing = false;
  // Retired before any OnKill runs, so the tween's handle already reads as inactive there. The
  // memory stays until Collect, since callers further up the stack may still hold this reference.
  Unregister(c.id);
  dirty_ = true;
  for (auto& it : c.items) {
    if (it.tween) Kill(*it.tween, callOnKill);
  }
  if (callOnKill && c.onKill) c.onKill();
}

void TweenSystem::KillRoot(TweenCore& c, bool complete) {
  if (complete) {
    if (c.busy) {
      c.pending = TweenCore::Pending::Complete;
      // Makes Settle kill the tween after the parked completion, even if it was set to be kept.
      c.autoKill = true;
      return;
    }
    FrozenClock frozen;
    c.busy = true;
    tween_detail::Finish(c);
    c.busy = false;
  }
  Kill(c, true);
}

void TweenSystem::CompleteRoot(TweenCore& c) {
  if (c.busy) {
    c.pending = TweenCore::Pending::Complete;
    return;
  }
  {
    FrozenClock frozen;
    c.busy = true;
    tween_detail::Finish(c);
    c.busy = false;
  }
  RunPending(c);
  Settle(c);
}

void TweenSystem::RestartRoot(TweenCore& c, bool includeDelay) {
  if (c.busy) {
    c.pending = includeDelay ? TweenCore::Pending::Restart : TweenCore::Pending::RestartNoDelay;
    return;
  }
  tween_detail::Rewind(c);
  c.elapsed = includeDelay ? 0 : c.delay;
  c.playing = true;
}

std::vector<TweenCore*> TweenSystem::RootsOf(const Object* target) const {
  std::vector<TweenCore*> out;
  if (!target) return out;
  for (TweenCore* c : roots_) {
    if (!c->killed && !c->parent && c->hasTarget && c->target.id() == target->id()) out.push_back(c);
  }
  return out;
}

std::vector<TweenCore*> TweenSystem::Roots() const {
  std::vector<TweenCore*> out;
  for (TweenCore* c : roots_) {
    if (!c->killed && !c->parent) out.push_back(c);
  }
  return out;
}

std::size_t TweenSystem::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(roots_.begin(), roots_.end(), [](TweenCore* c) { return !c->killed && !c->parent; }));
}

void TweenSystem::Collect() {
  // Roots go first: this test reads through raw pointers that the erase below leaves dangling.
  // Nested tweens leave roots_ but stay owned by cores_ until killed.
  std::erase_if(roots_, [](TweenCore* c) { return c->killed || c->parent; });
  if (!dirty_) return;
  dirty_ = false;
  std::erase_if(cores_, [](const std::unique_ptr<TweenCore>& c) { return c->killed; });
}

}  // namespace engine
