#include "engine/runtime/DefaultSystems.h"

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

void InstallDefaultSystems(World& world, const SystemOptions& options) {
  // Order matters only within a frame slot: systems are called in the order they are added.
  world.AddSystem(std::make_shared<InputSystem>(world));
  world.AddSystem(std::make_shared<TweenSystem>(world));
  // Headless sound is clocked by the frames, so what plays is the same run after run.
  world.AddSystem(std::make_shared<AudioSystem>(
      world, AudioDeviceOptions{options.headless ? AudioBackend::FrameClocked : AudioBackend::SystemDevice}));
}

}  // namespace engine
