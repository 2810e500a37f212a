/*
 * Opens the audio device as the system is built and advances it once per frame.
 */
#include "engine/audio/AudioSystem.h"

namespace engine {

AudioSystem::AudioSystem(World& world, const AudioDeviceOptions& options)
    : world_(world), device_(AudioDevice::Open(options)) {}

void AudioSystem::OnEndOfFrame() { device_->Advance(world_.time().unscaledDeltaTime); }

}  // namespace engine
