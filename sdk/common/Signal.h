#pragma once
#include <functional>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "sdk/common/Dispatch.h"

namespace sdk {

/// A service notification with any number of listeners. A listener may name an owning component: it
/// is dropped once that component is gone, so a listener of a scene that was unloaded never runs.
template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  /// Returns an id for Unsubscribe.
  int Subscribe(Listener fn, engine::Component* owner = nullptr) {
    entries_.push_back({++nextId_, std::move(fn), engine::Ref<engine::Component>(owner), owner != nullptr});
    return nextId_;
  }
  void Unsubscribe(int id) {
    for (auto& e : entries_) {
      if (e.id == id) e.removed = true;
    }
  }
  /// Calls every live listener in subscription order; listeners added meanwhile wait for the next one.
  void Emit(Args... args) {
    std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!Live(entries_[i])) continue;
      Listener fn = entries_[i].fn;  // the listener may unsubscribe itself
      fn(args...);
    }
    Compact();
  }
  std::size_t listenerCount() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += Live(e) ? 1 : 0;
    return n;
  }

 protected:
  struct Entry {
    int id;
    Listener fn;
    engine::Ref<engine::Component> owner;
    bool owned;
    bool removed = false;
    bool delivered = false;
  };
  static bool Live(const Entry& e) { return !e.removed && (!e.owned || e.owner.alive()); }
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return !Live(e); });
  }
  std::vector<Entry> entries_;
  int nextId_ = 0;
};

/// A notification that happens once and stays true: each listener hears it exactly once, also one
/// that subscribes after it happened (then on the next frame, never inside Subscribe).
template <class... Args>
class OnceSignal : public Signal<Args...> {
  using Base = Signal<Args...>;

 public:
  explicit OnceSignal(Dispatch& dispatch) : dispatch_(dispatch) {}

  int Subscribe(typename Base::Listener fn, engine::Component* owner = nullptr) {
    int id = Base::Subscribe(std::move(fn), owner);
    if (fired_) dispatch_.After(0, [this] { DeliverPending(); });
    return id;
  }
  /// Delivers to every listener that has not heard it yet. A second Fire does nothing.
  void Fire(Args... args) {
    if (fired_) return;
    fired_.emplace(std::move(args)...);
    DeliverPending();
  }
  bool fired() const { return fired_.has_value(); }

 private:
  void DeliverPending() {
    std::size_t n = this->entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      auto& e = this->entries_[i];
      if (!Base::Live(e) || e.delivered) continue;
      e.delivered = true;
      auto fn = e.fn;
      std::apply(fn, *fired_);
    }
    this->Compact();
  }
  Dispatch& dispatch_;
  std::optional<std::tuple<Args...>> fired_;
};

}  // namespace sdk
