#pragma once
#include <functional>
#include <memory>

namespace engine {
class World;
}

namespace sdk {

/// Delivers service notifications on the main thread through the world's scheduler, in unscaled time:
/// a service's own clock keeps running while a full-screen ad holds the game's time scale at 0.
/// Calls scheduled by a dispatcher are dropped once it is destroyed.
class Dispatch {
 public:
  explicit Dispatch(engine::World& world);
  ~Dispatch();
  Dispatch(const Dispatch&) = delete;
  Dispatch& operator=(const Dispatch&) = delete;

  /// Runs `fn` on the first frame at least `seconds` of unscaled time from now (0 = the next frame).
  void After(float seconds, std::function<void()> fn);
  /// Unscaled seconds of the world's clock.
  double Now() const;
  engine::World& world() const { return world_; }

 private:
  engine::World& world_;
  std::shared_ptr<bool> alive_;
};

}  // namespace sdk
