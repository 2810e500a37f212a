#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
struct TimeState;

/// Delayed and repeating calls and timed routines, run once per frame after the per-frame updates.
/// Rules: nothing scheduled during a frame runs in that same frame (a wait of 0 runs on the next one);
/// due calls run in order of due time, then of scheduling; a call's owner being destroyed drops it;
/// routines also stop when their owner's object is deactivated, delayed calls do not.
class Scheduler {
 public:
  explicit Scheduler(const TimeState& time) : time_(time) {}
  ~Scheduler();

  /// `owner` may be null for calls owned by the world itself.
  CallHandle Schedule(Component* owner, std::function<void()> fn, float delay, float interval = -1,
                      bool unscaled = false, std::string method = {});
  void Cancel(CallHandle handle);
  /// Cancels the owner's calls (only those scheduled for `method` when it is not empty).
  void CancelOwned(const Component* owner, const std::string& method = {});
  bool HasOwned(const Component* owner, const std::string& method = {}) const;
  bool IsPending(CallHandle handle) const;

  /// Takes the routine, runs it to its first wait and keeps it until it ends or is stopped.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopOwned(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t RoutineCount() const;

  /// Runs every call and routine step that is due this frame.
  void Tick();
  /// Drops everything (world shutdown).
  void Clear();

 private:
  struct Call {
    std::uint64_t id;
    Ref<Component> owner;
    bool owned;
    std::function<void()> fn;
    double due;
    float interval;
    bool unscaled;
    int createdFrame;
    std::string method;
    bool cancelled = false;
  };
  struct RoutineEntry {
    std::uint64_t id;
    Ref<Component> owner;
    bool owned;
    Routine::Handle handle;
    int waitFrame;  // frame on which the current wait began
    double waitStartScaled;
    double waitStartUnscaled;
    bool stopped = false;
    bool running = false;
  };
  bool Due(const RoutineEntry& r) const;
  void Resume(RoutineEntry& r);
  void Collect();

  const TimeState& time_;
  std::uint64_t nextId_ = 1;
  std::vector<Call> calls_;
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
};

}  // namespace engine
