#pragma once
// A small reactive stream: callers subscribe to a Subject and get a Subscription back; disposing it
// (or letting a component it was added to be destroyed) stops the calls. Subscribing or disposing
// from inside a callback is safe: it takes effect from the next value sent.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Component;
class GameObject;

/// The value of a stream that carries no data (button clicks).
struct Unit {};

namespace detail {
struct SubscriptionState {
  bool disposed = false;
  std::function<void()> onDispose;
};
}  // namespace detail

/// A handle to one subscription. Copies share it; Dispose() from any copy ends it for all.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<detail::SubscriptionState> state) : state_(std::move(state)) {}

  /// Stops further calls. Safe to call more than once and on an empty handle.
  void Dispose();
  /// False once disposed (and for an empty handle).
  bool active() const { return state_ && !state_->disposed; }
  /// Disposes this subscription when `owner` (its object) is destroyed. Returns the handle.
  Subscription AddTo(Component& owner) const;
  Subscription AddTo(GameObject& owner) const;

 private:
  std::shared_ptr<detail::SubscriptionState> state_;
};

/// A multicast stream of T: Subscribe adds a listener, OnNext calls every live one in subscribe order.
template <class T>
class Subject {
 public:
  using Listener = std::function<void(const T&)>;

  Subject() = default;
  Subject(const Subject&) = delete;
  Subject& operator=(const Subject&) = delete;
  ~Subject() {
    for (auto& e : entries_) e.state->disposed = true;
  }

  /// Calls `listener` for every value sent from now on, until the returned handle is disposed.
  Subscription Subscribe(Listener listener) {
    auto state = std::make_shared<detail::SubscriptionState>();
    entries_.push_back({state, std::make_shared<Listener>(std::move(listener))});
    return Subscription(state);
  }
  /// Sends `value` to every subscriber that was live when the call began and still is.
  void OnNext(const T& value) {
    Prune();
    auto snapshot = entries_;
    for (auto& e : snapshot) {
      if (!e.state->disposed) (*e.listener)(value);
    }
  }
  /// Live subscribers.
  std::size_t subscriberCount() const {
    std::size_t n = 0;
    for (auto& e : entries_) n += e.state->disposed ? 0 : 1;
    return n;
  }
  /// Disposes every subscription.
  void Clear() {
    for (auto& e : entries_) e.state->disposed = true;
    entries_.clear();
  }

 private:
  struct Entry {
    std::shared_ptr<detail::SubscriptionState> state;
    std::shared_ptr<Listener> listener;
  };
  void Prune() {
    std::erase_if(entries_, [](const Entry& e) { return e.state->disposed; });
  }
  std::vector<Entry> entries_;
};

/// Plain multicast callbacks with AddListener / RemoveAllListeners (the UI's event fields).
template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  /// Adds a listener; the handle removes it again.
  Subscription AddListener(Listener listener) {
    return subject_.Subscribe([l = std::move(listener)](const std::tuple<Args...>& a) { std::apply(l, a); });
  }
  void RemoveAllListeners() { subject_.Clear(); }
  void Invoke(Args... args) { subject_.OnNext(std::tuple<Args...>(args...)); }
  std::size_t listenerCount() const { return subject_.subscriberCount(); }

 private:
  Subject<std::tuple<Args...>> subject_;
};

}  // namespace engine
