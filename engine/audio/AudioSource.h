#pragma once
// Plays audio clips on its object through the world's audio system. Sounds are not placed in space.
#include "engine/assets/AssetRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
  ENGINE_COMPONENT(AudioSource, Component)
 public:
  AssetRef<AudioClip> clip;
  float volume = 1;  // 0..1
  float pitch = 1;   // playback rate; 2 is an octave up and twice as fast (values below 0 read as 0)
  bool loop = false;
  bool mute = false;
  /// Plays the clip whenever the component becomes active and enabled.
  bool playOnAwake = true;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("clip", &AudioSource::clip);
    f.Add("volume", &AudioSource::volume);
    f.Add("pitch", &AudioSource::pitch);
    f.Add("loop", &AudioSource::loop);
    f.Add("mute", &AudioSource::mute);
    f.Add("playOnAwake", &AudioSource::playOnAwake);
  }

  /// Plays `clip` from its start (restarting it if it was playing). Nothing without a clip.
  void Play();
  /// Stops the clip and every one-shot of this source.
  void Stop();
  void Pause();
  void UnPause();
  /// Plays `oneShot` once over whatever plays, at volume × `volumeScale`, without touching `clip`.
  void PlayOneShot(const AssetRef<AudioClip>& oneShot, float volumeScale = 1);
  /// The clip or a one-shot of this source is sounding.
  bool isPlaying() const;
  /// Seconds into the clip.
  float time() const;
  void SetTime(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  AudioDevice* Device() const;
  VoiceParams Params() const;

  std::weak_ptr<AudioDevice> device_;
  AudioDevice::Voice voice_ = 0;
  VoiceParams applied_;
};

}  // namespace engine
