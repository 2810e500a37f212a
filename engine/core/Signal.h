#pragma once
// The one event type of the engine and the game. A listener connects with an owner, an object or a
// component, and the connection ends by itself when that owner is destroyed (checked through the
// owner's generation-checked id), so a `[this]` callback never runs for a dead component:
//
//   fingers.onFingerDown.Connect(this, [this](const Finger& f) { Steer(f); });
//
// Emitting works on the connections as they were when it began: a connection made meanwhile waits
// for the next emit; one that ends meanwhile (disconnected, owner destroyed) is not called any more.
// A callback may destroy its owner, the signal's owner or the signal itself.
#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
struct ConnectionState {
  ObjectId owner;  // zero generation: not owned
  bool connected = true;
  bool Live() const {
    if (!connected) return false;
    if (!owner) return true;
    Object* o = HandleTable::Lookup(owner);
    return o && !o->isDestroying();
  }
};
}  // namespace detail

/// One connection. Copies share it; it ends on Disconnect, with its owner, or with its signal.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::shared_ptr<detail::ConnectionState> state) : state_(std::move(state)) {}

  /// Ends the connection; safe on an empty or ended one, and from inside its own callback.
  void Disconnect() {
    if (state_) state_->connected = false;
  }
  /// Still delivering: not disconnected, owner alive, signal alive.
  bool connected() const { return state_ && state_->Live(); }

 private:
  std::shared_ptr<detail::ConnectionState> state_;
};

/// A connection that ends when this handle goes away, for listeners that are not engine objects
/// (systems, tools, tests).
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection connection) : connection_(std::move(connection)) {}
  ScopedConnection(ScopedConnection&& other) noexcept : connection_(std::exchange(other.connection_, {})) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      connection_.Disconnect();
      connection_ = std::exchange(other.connection_, {});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { connection_.Disconnect(); }

  /// Ends the connection now.
  void Disconnect() { connection_.Disconnect(); }
  bool connected() const { return connection_.connected(); }

 private:
  Connection connection_;
};

/// A multicast event carrying `Args...`; listeners run synchronously, in the order they connected.
template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() { DisconnectAll(); }

  /// Calls `fn` on every emit until `owner` is destroyed or the connection is ended.
  Connection Connect(const Object* owner, Slot fn) {
    assert(owner && "an owned connection needs its owner; use Connect(fn) for none");
    if (!owner) return {};
    return Add(owner->id(), std::move(fn));
  }
  Connection Connect(const Object& owner, Slot fn) { return Add(owner.id(), std::move(fn)); }
  /// A connection with no owner: it lasts until disconnected or the signal goes. Hold it in a
  /// ScopedConnection when the listener is not an engine object.
  Connection Connect(Slot fn) { return Add(ObjectId{}, std::move(fn)); }

  /// Calls every connection that was live when the emit began and still is.
  void Emit(Args... args) {
    std::shared_ptr<Impl> impl = impl_;  // outlives this signal if a callback destroys it
    const std::size_t count = impl->entries.size();
    ++impl->emitting;
    for (std::size_t i = 0; i < count && i < impl->entries.size(); ++i) {
      std::shared_ptr<Entry> entry = impl->entries[i];  // the callback may add entries and move the list
      if (entry->state->Live()) entry->fn(args...);
    }
    if (--impl->emitting == 0) Prune(*impl);
  }

  /// Live connections.
  std::size_t connectionCount() const {
    std::size_t n = 0;
    for (const auto& e : impl_->entries) n += e->state->Live() ? 1 : 0;
    return n;
  }
  bool empty() const { return connectionCount() == 0; }

  /// Ends every connection.
  void DisconnectAll() {
    for (auto& e : impl_->entries) e->state->connected = false;
    if (impl_->emitting == 0) impl_->entries.clear();
  }

 private:
  struct Entry {
    std::shared_ptr<detail::ConnectionState> state;
    Slot fn;
  };
  struct Impl {
    std::vector<std::shared_ptr<Entry>> entries;
    int emitting = 0;
  };

  Connection Add(ObjectId owner, Slot fn) {
    assert(fn);
    auto state = std::make_shared<detail::ConnectionState>();
    state->owner = owner;
    if (impl_->emitting == 0) Prune(*impl_);
    impl_->entries.push_back(std::make_shared<Entry>(Entry{state, std::move(fn)}));
    return Connection(std::move(state));
  }
  static void Prune(Impl& impl) {
    std::erase_if(impl.entries, [](const std::shared_ptr<Entry>& e) { return !e->state->Live(); });
  }

  std::shared_ptr<Impl> impl_ = std::make_shared<Impl>();
};

}  // namespace engine
