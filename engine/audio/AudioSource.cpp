/*
 * Drives one voice of the world's audio device for the clip, and hands one-shots to the device's
 * pool under a key made from the component's id. The device is held weakly and looked up when
 * something is played, so calls that only stop, pause or query do nothing before that.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(AudioSource)

namespace {
// Index 1 and generation 2 give 0x100000002, so ids with the same index but different generations
// get different keys.
std::uint64_t OwnerKey(ObjectId id) { return (std::uint64_t{id.index} << 32) | id.generation; }
}  // namespace

AudioDevice* AudioSource::Device() const {
  if (auto d = device_.lock()) return d.get();
  auto* system = AudioSystem::Of(gameObject().world());
  if (!system) return nullptr;
  auto* self = const_cast<AudioSource*>(this);
  self->device_ = system->sharedDevice();
  // The old handle belonged to the expired device, so it is dropped and Play creates a new one.
  self->voice_ = 0;
  return system->sharedDevice().get();
}

VoiceParams AudioSource::Params() const { return VoiceParams{mute ? 0.0f : volume, pitch, loop}; }

void AudioSource::Play() {
  AudioDevice* d = Device();
  if (!d || !clip) return;
  if (!voice_) voice_ = d->CreateVoice();
  applied_ = Params();
  d->Start(voice_, clip.shared(), applied_);
}

void AudioSource::Stop() {
  auto d = device_.lock();
  if (!d) return;
  d->Stop(voice_);
  d->StopOneShots(OwnerKey(id()));
}

void AudioSource::Pause() {
  if (auto d = device_.lock()) d->Pause(voice_);
}

void AudioSource::UnPause() {
  if (auto d = device_.lock()) d->Resume(voice_);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale) {
  AudioDevice* d = Device();
  if (!d || !oneShot) return;
  VoiceParams p = Params();
  // Muting gives 0 at any scale. The device clamps the product, so 0.8 times 2 plays at 1; later
  // edits of volume do not reach a one-shot.
  p.volume *= volumeScale;
  d->PlayOneShot(OwnerKey(id()), oneShot.shared(), p);
}

bool AudioSource::isPlaying() const {
  auto d = device_.lock();
  return d && (d->IsPlaying(voice_) || d->IsOneShotPlaying(OwnerKey(id())));
}

float AudioSource::time() const {
  auto d = device_.lock();
  return d ? d->Offset(voice_) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  if (auto d = device_.lock()) d->SetOffset(voice_, seconds);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  if (auto d = device_.lock()) {
    d->StopOneShots(OwnerKey(id()));
    d->DestroyVoice(voice_);
  }
  voice_ = 0;
}

void AudioSource::LateUpdate() {
  // Volume, pitch and loop edited while playing take effect the same frame.
  if (!voice_) return;
  VoiceParams p = Params();
  // applied_ is what the voice last received, so the device is called only after a change.
  if (p.volume == applied_.volume && p.pitch == applied_.pitch && p.loop == applied_.loop) return;
  applied_ = p;
  if (auto d = device_.lock()) d->Apply(voice_, p);
}

}  // namespace engine
