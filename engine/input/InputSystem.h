#pragma once
#include "engine/core/World.h"
#include "engine/input/FingerInput.h"

namespace engine {

/// Feeds finger events into the frame loop: sources are polled at the start of every frame.
class InputSystem : public WorldSystem {
 public:
  explicit InputSystem(World& world) : world_(world) {}

  FingerInput& fingers() { return fingers_; }
  void OnInput() override { fingers_.BeginFrame(world_.time().frameCount, world_.time().unscaledTime); }

  /// `world`'s finger input, or null when it has none.
  static FingerInput* Of(World& world) {
    auto* s = world.GetSystem<InputSystem>();
    return s ? &s->fingers_ : nullptr;
  }
  /// The finger input of the current world, or null when it has none.
  static FingerInput* Current() {
    World* w = World::Current();
    auto* s = w ? w->GetSystem<InputSystem>() : nullptr;
    return s ? &s->fingers_ : nullptr;
  }

 private:
  World& world_;
  FingerInput fingers_;
};

}  // namespace engine
