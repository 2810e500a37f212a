#pragma once
// Timed routines as C++ coroutines: a component starts one and it waits with `co_await`.
//   Routine Blink() { while (true) { co_await WaitForSeconds(0.5f); Toggle(); } }
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

/// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { NextFrame, ScaledSeconds, UnscaledSeconds, Until, While };
  Kind kind = Kind::NextFrame;
  float seconds = 0;
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }  // errors are never caught in the game
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

/// Awaitable that records a wait in the routine's promise and suspends.
struct RoutineAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  // Copied, not moved: a named predicate wait may be awaited again.
  void await_suspend(Routine::Handle h) { h.promise().wait = wait; }
  void await_resume() const noexcept {}
};

/// Resumes on the next frame.
inline RoutineAwaiter NextFrame() { return {{RoutineWait::Kind::NextFrame, 0, {}}}; }
/// Resumes on the first frame at least `seconds` of scaled time later (0 still waits a frame).
inline RoutineAwaiter WaitForSeconds(float seconds) {
  return {{RoutineWait::Kind::ScaledSeconds, seconds, {}}};
}
/// Like WaitForSeconds, in unscaled time.
inline RoutineAwaiter WaitForSecondsRealtime(float seconds) {
  return {{RoutineWait::Kind::UnscaledSeconds, seconds, {}}};
}

/// A wait on a predicate, from WaitUntil or WaitWhile. Only a named one can be awaited:
///
///   auto ready = WaitUntil([p] { return p->done; });
///   co_await ready;
///
/// `co_await WaitUntil([p] {...})` does not compile: g++ 12 destroys a temporary made inside a
/// co_await expression twice, which frees what a by-value lambda captured twice.
class PredicateWait {
 public:
  explicit PredicateWait(RoutineWait wait) : awaiter_{std::move(wait)} {}
  /// The awaiter itself, so awaiting makes no temporary.
  RoutineAwaiter& operator co_await() & { return awaiter_; }
  /// Refused: name the wait first (see the class comment).
  RoutineAwaiter& operator co_await() && = delete;

 private:
  RoutineAwaiter awaiter_;
};

/// Resumes on the first later frame on which `predicate` is true. Await it by name.
inline PredicateWait WaitUntil(std::function<bool()> predicate) {
  return PredicateWait({RoutineWait::Kind::Until, 0, std::move(predicate)});
}
/// Resumes on the first later frame on which `predicate` is false. Await it by name.
inline PredicateWait WaitWhile(std::function<bool()> predicate) {
  return PredicateWait({RoutineWait::Kind::While, 0, std::move(predicate)});
}

/// Identifies a started routine; stale handles are ignored.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

/// Identifies a pending delayed call; stale handles are ignored.
struct CallHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace engine
