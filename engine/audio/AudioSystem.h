#pragma once
// The world's audio service: owns the device and advances it at the end of every frame by the frame's
// unscaled time (sound is not slowed by the time scale).
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/core/World.h"

namespace engine {

class AudioSystem : public WorldSystem {
 public:
  AudioSystem(World& world, const AudioDeviceOptions& options);

  AudioDevice& device() { return *device_; }
  const std::shared_ptr<AudioDevice>& sharedDevice() const { return device_; }

  /// The audio system of `world`, or null when it has none.
  static AudioSystem* Of(World& world) { return world.GetSystem<AudioSystem>(); }

  void OnEndOfFrame() override;

 private:
  World& world_;
  std::shared_ptr<AudioDevice> device_;
};

}  // namespace engine
