#pragma once
// The engine services every running world has: the game, the tools and the test context all install
// the same set, so a scene behaves the same in a test as in the game.
#include "engine/core/World.h"

namespace engine {

struct SystemOptions {
  /// No window, no GL and no sound device: everything simulates, nothing is drawn or heard.
  bool headless = true;
};

/// Adds the engine's per-frame services (input, tweens, physics, audio, ...) to `world`.
void InstallDefaultSystems(World& world, const SystemOptions& options = {});

}  // namespace engine
