/*
 * Keeps two lists, delayed calls and routines, and moves both forward from Tick against a clock it
 * reads but doesn't advance, so time and frame count must be updated before Tick. Cancelling and
 * stopping only set flags, which lets a running callback use them without disturbing the loops.
 * Collect, the last step of Tick, removes the flagged entries and destroys their coroutines.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace engine {

Scheduler::~Scheduler() { Clear(); }

CallHandle Scheduler::Schedule(Component* owner, std::function<void()> fn, float delay, float interval,
                               bool unscaled, std::string method) {
  Call c;
  c.id = nextId_++;
  c.owner = owner;
  // Kept apart from the reference, so that a world call with no owner isn't taken for one whose
  // owner has been destroyed.
  c.owned = owner != nullptr;
  c.fn = std::move(fn);
  // The start time comes from the clock that Tick will compare against. A negative delay counts as
  // 0: at time 10, a delay of -1 gives a due time of 10.
  c.due = (unscaled ? time_.unscaledTime : time_.time) + std::max(0.0f, delay);
  c.interval = interval;
  c.unscaled = unscaled;
  c.createdFrame = time_.frameCount;
  c.method = std::move(method);
  calls_.push_back(std::move(c));
  return CallHandle{calls_.back().id};
}

void Scheduler::Cancel(CallHandle handle) {
  for (auto& c : calls_) {
    if (c.id == handle.id) c.cancelled = true;
  }
}

void Scheduler::CancelOwned(const Component* owner, const std::string& method) {
  for (auto& c : calls_) {
    if (c.owned && c.owner.get() == owner && (method.empty() || c.method == method)) c.cancelled = true;
  }
}

bool Scheduler::HasOwned(const Component* owner, const std::string& method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.owned && c.owner.get() == owner && (method.empty() || c.method == method);
  });
}

bool Scheduler::IsPending(CallHandle handle) const {
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const Call& c) { return c.id == handle.id && !c.cancelled; });
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine) {
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextId_++;
  entry->owner = owner;
  entry->owned = owner != nullptr;
  entry->handle = routine.Release();
  // An empty routine is never stored, and the caller gets a default handle.
  if (!entry->handle) return {};
  RoutineEntry& r = *entry;
  // Entries are held by pointer, so the reference Resume works on stays valid when the first step
  // starts more routines and the vector grows.
  routines_.push_back(std::move(entry));
  RoutineHandle h{r.id};
  // Routines run synchronously up to their first wait.
  Resume(*routines_.back());
  return h;
}

// Runs one step, up to the next wait or the end. The wait is measured from the frame in which the
// step ran, not from when the last wait fell due: a one-second wait begun at 1.1 ends at 2.1.
void Scheduler::Resume(RoutineEntry& r) {
  // While this is set, Collect leaves the coroutine alone, even if the step stops its own routine.
  r.running = true;
  r.handle.resume();
  r.running = false;
  r.waitFrame = time_.frameCount;
  r.waitStartScaled = time_.time;
  r.waitStartUnscaled = time_.unscaledTime;
  if (r.handle.done()) r.stopped = true;
}

void Scheduler::Stop(RoutineHandle handle) {
  for (auto& r : routines_) {
    if (r->id == handle.id) r->stopped = true;
  }
}

void Scheduler::StopOwned(const Component* owner) {
  for (auto& r : routines_) {
    if (r->owned && r->owner.get() == owner) r->stopped = true;
  }
}

bool Scheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(routines_.begin(), routines_.end(),
                     [&](const auto& r) { return r->id == handle.id && !r->stopped; });
}

std::size_t Scheduler::RoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->stopped; }));
}

bool Scheduler::Due(const RoutineEntry& r) const {
  // Holds for each kind of wait: a routine that already stepped this frame, in Start for instance,
  // must wait for a later one.
  if (time_.frameCount <= r.waitFrame) return false;
  const RoutineWait& w = r.handle.promise().wait;
  switch (w.kind) {
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::ScaledSeconds:
      // The 1e-9 of slack keeps rounding in the subtraction from costing an extra frame.
      return time_.time - r.waitStartScaled >= w.seconds - 1e-9;
    case RoutineWait::Kind::UnscaledSeconds:
      return time_.unscaledTime - r.waitStartUnscaled >= w.seconds - 1e-9;
    case RoutineWait::Kind::Until:
      // With no predicate this wait never ends by itself, while the same case under While ends at
      // the next check.
      return w.predicate && w.predicate();
    case RoutineWait::Kind::While:
      return !w.predicate || !w.predicate();
  }
  return true;
}

void Scheduler::Tick() {
  // Delayed calls: due ones in order of due time, then of scheduling; new ones wait for a later frame.
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    const Call& c = calls_[i];
    if (c.cancelled || c.createdFrame >= time_.frameCount) continue;
    if (c.owned && !c.owner.alive()) continue;
    double now = c.unscaled ? time_.unscaledTime : time_.time;
    if (now >= c.due - 1e-9) due.push_back(i);
  }
  // Stability supplies the second ordering rule: due times 3.0, 2.5, 3.0 run as second, first,
  // third.
  std::stable_sort(due.begin(), due.end(),
                   [this](std::size_t a, std::size_t b) { return calls_[a].due < calls_[b].due; });
  std::vector<std::uint64_t> ids;
  for (std::size_t i : due) ids.push_back(calls_[i].id);
  for (std::uint64_t id : ids) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [id](const Call& c) { return c.id == id; });
    // Looked up and tested again because an earlier callback in this loop may have cancelled the
    // call or destroyed its owner.
    if (it == calls_.end() || it->cancelled || (it->owned && !it->owner.alive())) continue;
    std::function<void()> fn = it->fn;  // the call may schedule more and move the vector
    if (it->interval > 0) {
      // Counted from the old due time, so a late frame doesn't shift the rhythm: due at 2.0 with
      // interval 0.5 and run at 2.3, it is next due at 2.5. A call several intervals behind runs
      // once per Tick until it catches up.
      it->due += it->interval;
    } else {
      // Set before the call runs, so inside its own callback a one-shot call is no longer pending.
      it->cancelled = true;
    }
    fn();
  }

  // Routines: each steps at most once per frame.
  std::size_t n = routines_.size();
  // The count was read before the loop, so routines started by these steps, which have already run
  // to their first wait, aren't visited until the next Tick.
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry& r = *routines_[i];
    if (r.stopped) continue;
    if (r.owned && !r.owner.alive()) {
      r.stopped = true;
      continue;
    }
    if (Due(r)) Resume(r);
  }
  Collect();
}

void Scheduler::Collect() {
  std::erase_if(calls_, [](const Call& c) { return c.cancelled || (c.owned && !c.owner); });
  std::erase_if(routines_, [](const auto& r) {
    if (!r->stopped || r->running) return false;
    // Start took the handle out of its Routine, so the entry must destroy the coroutine itself.
    r->handle.destroy();
    return true;
  });
}

void Scheduler::Clear() {
  calls_.clear();
  for (auto& r : routines_) {
    if (r->handle) r->handle.destroy();
  }
  routines_.clear();
}

}  // namespace engine
