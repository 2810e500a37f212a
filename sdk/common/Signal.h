#pragma once
// Service notifications use the engine's signal: a listener connected with an owner is dropped once
// that owner is destroyed, so a listener of a scene that was unloaded never runs.
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "engine/core/Signal.h"
#include "sdk/common/Dispatch.h"

namespace sdk {

template <class... Args>
using Signal = engine::Signal<Args...>;

/// A notification that happens once and stays true: each listener hears it exactly once, also one
/// that connects after it happened (then on the next frame, never inside Connect).
template <class... Args>
class OnceSignal {
 public:
  using Slot = typename engine::Signal<Args...>::Slot;

  explicit OnceSignal(Dispatch& dispatch) : dispatch_(dispatch) {}
  OnceSignal(const OnceSignal&) = delete;
  OnceSignal& operator=(const OnceSignal&) = delete;

  /// Connects until `owner` is destroyed; ends by itself once the listener has heard it.
  engine::Connection Connect(const engine::Object* owner, Slot fn) {
    return Late(waiting_->Connect(owner, std::move(fn)));
  }
  engine::Connection Connect(Slot fn) { return Late(waiting_->Connect(std::move(fn))); }

  /// Delivers to every listener that has not heard it yet. A second Fire does nothing.
  void Fire(Args... args) {
    if (fired_) return;
    fired_.emplace(std::move(args)...);
    DeliverPending();
  }
  bool fired() const { return fired_.has_value(); }
  /// Listeners that have not heard it yet.
  std::size_t connectionCount() const { return waiting_->connectionCount(); }

 private:
  engine::Connection Late(engine::Connection c) {
    if (fired_) dispatch_.After(0, [this] { DeliverPending(); });
    return c;
  }
  void DeliverPending() {
    // Listeners that connect while these hear it wait in a fresh signal for the next frame.
    auto hearing = std::exchange(waiting_, std::make_unique<engine::Signal<Args...>>());
    std::tuple<Args...> args = *fired_;
    std::apply([&](auto&... a) { hearing->Emit(a...); }, args);
  }
  Dispatch& dispatch_;
  std::unique_ptr<engine::Signal<Args...>> waiting_ = std::make_unique<engine::Signal<Args...>>();
  std::optional<std::tuple<Args...>> fired_;
};

}  // namespace sdk
