#pragma once
// The OpenAL Soft device behind the audio system, and the only code that sees OpenAL.
//
// Backends: the system's sound device; OpenAL's own silent "No Output" device (which plays in real
// time); or a frame-clocked device, a loopback device that the frame loop renders (and throws away, or
// captures for tests) by the frame time. Headless runs use the frame-clocked one, so what is playing
// depends only on the frames run, identically run after run; a windowed run without a sound device
// falls back to it too. Nothing here ever fails loudly: without any device every call is a no-op.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;

enum class AudioBackend { SystemDevice, NullDevice, FrameClocked, None };

struct AudioDeviceOptions {
  AudioBackend backend = AudioBackend::FrameClocked;
  /// Output rate of the frame-clocked device.
  int sampleRate = 44100;
};

/// Playback settings of one voice.
struct VoiceParams {
  float volume = 1;
  float pitch = 1;
  bool loop = false;
};

class AudioDevice {
 public:
  using Voice = unsigned;  // 0 is none

  /// Opens the asked backend, falling back to the frame-clocked one (and at worst to none).
  static std::shared_ptr<AudioDevice> Open(const AudioDeviceOptions& options);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  AudioBackend backend() const { return backend_; }
  int sampleRate() const { return sampleRate_; }

  // Voices (one OpenAL source each).
  Voice CreateVoice();
  void DestroyVoice(Voice v);
  /// Starts `clip` from its beginning on `v`.
  void Start(Voice v, const std::shared_ptr<AudioClip>& clip, const VoiceParams& params);
  void Apply(Voice v, const VoiceParams& params);
  void Stop(Voice v);
  void Pause(Voice v);
  void Resume(Voice v);
  bool IsPlaying(Voice v) const;
  bool IsPaused(Voice v) const;
  /// Seconds into the clip (0 when stopped).
  float Offset(Voice v) const;
  void SetOffset(Voice v, float seconds);

  /// Plays a clip on a pooled voice that is returned by itself once finished; `owner` groups them.
  void PlayOneShot(std::uint64_t owner, const std::shared_ptr<AudioClip>& clip, const VoiceParams& params);
  bool IsOneShotPlaying(std::uint64_t owner) const;
  void StopOneShots(std::uint64_t owner);

  /// Frame-clocked backend: renders `seconds` of output (kept in the capture, if any). Every backend:
  /// returns finished one-shot voices and frees buffers of clips that are gone.
  void Advance(double seconds);
  /// Frame-clocked backend: keeps every rendered sample (interleaved stereo floats) in `sink`; null stops.
  void SetCapture(std::vector<float>* sink) { capture_ = sink; }

 private:
  AudioDevice() = default;
  bool OpenBackend(AudioBackend backend, int sampleRate);
  void Bind() const;
  unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
  void ReleaseUnusedBuffers();

  struct CachedBuffer {
    std::weak_ptr<AudioClip> clip;
    unsigned buffer = 0;
  };
  struct OneShot {
    std::uint64_t owner;
    Voice voice;
    std::shared_ptr<AudioClip> clip;  // alive while it plays
  };

  AudioBackend backend_ = AudioBackend::None;
  int sampleRate_ = 0;
  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  void* render_ = nullptr;   // alcRenderSamplesSOFT
  std::unordered_map<const AudioClip*, CachedBuffer> buffers_;
  std::vector<Voice> voices_;
  std::vector<OneShot> oneShots_;
  std::vector<Voice> idle_;
  std::unordered_map<Voice, std::shared_ptr<AudioClip>> playingClip_;  // keeps a voice's clip alive
  std::vector<float> scratch_;
  std::vector<float>* capture_ = nullptr;
  double pendingFrames_ = 0;
};

}  // namespace engine
