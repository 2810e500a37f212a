/*
 * Puts delayed calls on the world's scheduler, guarded by a flag shared with the dispatcher.
 */
#include "sdk/common/Dispatch.h"

#include <algorithm>

#include "engine/core/World.h"

namespace sdk {

Dispatch::Dispatch(engine::World& world) : world_(world), alive_(std::make_shared<bool>(true)) {}

Dispatch::~Dispatch() { *alive_ = false; }

void Dispatch::After(float seconds, std::function<void()> fn) {
  std::weak_ptr<bool> alive = alive_;
  world_.scheduler().Schedule(
      nullptr,
      [alive, fn = std::move(fn)] {
        // The weak pointer cannot keep the flag alive, so a call due after the dispatcher's
        // destruction does nothing.
        if (auto a = alive.lock(); a && *a) fn();
      },
      std::max(seconds, 0.0f), -1, /*unscaled=*/true);
}

double Dispatch::Now() const { return world_.time().unscaledTime; }

}  // namespace sdk
