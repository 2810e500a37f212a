#pragma once
// A multicast notification: listeners subscribe, get an id back, and unsubscribe with it.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace game {

/// Listeners run synchronously, in subscription order, on the caller's thread. Raising works on a
/// snapshot: a listener added while raising waits for the next raise, and one removed while raising is
/// not called any more (so a listener whose owner is gone is never reached).
template <class... Args>
class Multicast {
 public:
  using Listener = std::function<void(Args...)>;

  /// Adds a listener; returns its id (never 0).
  int Subscribe(Listener listener) {
    auto entry = std::make_shared<Entry>(Entry{++lastId_, std::move(listener), false});
    entries_.push_back(entry);
    return entry->id;
  }
  /// Removes the listener with this id; false when there is none.
  bool Unsubscribe(int id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->id == id) {
        (*it)->removed = true;
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  /// Calls every listener with `args`.
  void Raise(Args... args) const {
    auto snapshot = entries_;
    for (const auto& e : snapshot) {
      if (!e->removed) e->listener(args...);
    }
  }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }
  void Clear() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }

 private:
  struct Entry {
    int id;
    Listener listener;
    bool removed;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  int lastId_ = 0;
};

}  // namespace game
