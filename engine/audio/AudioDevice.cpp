/*
 * Plays clips through OpenAL sources, called voices here, on a real device, a silent one, or a
 * loopback device that moves on only when Advance renders it. Open picks the backend and falls
 * back to silence; without a context the methods do nothing and voice 0 means no voice. Clips are
 * uploaded once and cached by address. One-shots borrow voices from an idle pool, and Advance has
 * to be called regularly to give finished ones back and free buffers whose clips are gone.
 */
#include "engine/audio/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
// OpenAL Soft's extensions (the loopback device, effect sends) where the OpenAL has them; the browser's
// OpenAL over Web Audio has neither, so there the frame-clocked device is not on offer.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#include <AL/efx.h>
#define FURRUN_OPENAL_SOFT 1
#else
#define FURRUN_OPENAL_SOFT 0
#endif
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

bool gOpenAlTouched = false;  // OpenAL reads ALSOFT_DRIVERS once, at its first call

// Keeps OpenAL away from sound hardware (and its error output) unless a real device is wanted.
void PreferSilentDriver() {
  // A driver list already in the environment wins. Once OpenAL has been called the variable would
  // no longer be read, so it is left alone.
  if (!gOpenAlTouched && !std::getenv("ALSOFT_DRIVERS")) setenv("ALSOFT_DRIVERS", "null", 0);
  gOpenAlTouched = true;
}

// Probing for a sound device without one makes the sound libraries print screens of errors; we say it in
// one line of our own instead.
class QuietStderr {
 public:
  // The descriptor itself is redirected, because the libraries write to it directly. This affects
  // the whole process, so anything other threads print meanwhile is lost as well.
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    // Flushed while still redirected, so text buffered in the meantime does not surface after the
    // restore.
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// No effect sends: each of the context's 256 voices would keep their state (0.75 MB in all) unused.
#if FURRUN_OPENAL_SOFT
constexpr ALCint kNoSends[] = {ALC_MAX_AUXILIARY_SENDS, 0, 0};
#else
// A null attribute list asks alcCreateContext for its defaults.
constexpr const ALCint* kNoSends = nullptr;
#endif

ALCdevice* Dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* Ctx(void* p) { return static_cast<ALCcontext*>(p); }

const char* BackendName(AudioBackend b) {
  switch (b) {
    case AudioBackend::SystemDevice:
      return "the sound device";
    case AudioBackend::NullDevice:
      return "the silent OpenAL device";
    case AudioBackend::FrameClocked:
      return "the frame-clocked silent device";
    case AudioBackend::None:
      break;
  }
  return "no device";
}

}  // namespace

// The result is never null: when nothing opens, the caller gets a device without a context. A
// failed system or silent device is retried as the frame-clocked one; a failed frame-clocked
// device has no further fallback.
std::shared_ptr<AudioDevice> AudioDevice::Open(const AudioDeviceOptions& options) {
  std::shared_ptr<AudioDevice> d(new AudioDevice());
  if (options.backend == AudioBackend::None) return d;
  if (d->OpenBackend(options.backend, options.sampleRate)) return d;
  if (options.backend != AudioBackend::FrameClocked) {
    Log::Info(std::string("audio: ") + BackendName(options.backend) + " is not available; sound runs silent");
    if (d->OpenBackend(AudioBackend::FrameClocked, options.sampleRate)) return d;
  }
  Log::Error("audio: OpenAL could not open any device; sound is off");
  return d;
}

bool AudioDevice::OpenBackend(AudioBackend backend, [[maybe_unused]] int sampleRate) {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  if (backend == AudioBackend::FrameClocked) {
    // Has to come before the extension query below, which may be the process's first OpenAL call.
    PreferSilentDriver();
#if !FURRUN_OPENAL_SOFT
    return false;
#else
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) return false;
    device = open(nullptr);
    if (!device) return false;
    // The context renders stereo floats, the layout Advance sizes its scratch buffer for. Of the
    // two closing zeros, the first is the number of sends and the second ends the list.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT,
                            ALC_FREQUENCY,
                            sampleRate,
                            ALC_MAX_AUXILIARY_SENDS,
                            0,
                            0};
    context = alcCreateContext(device, attrs);
    // A non-null render_ is also how Advance knows that it has to produce the sound itself.
    render_ = reinterpret_cast<void*>(render);
    sampleRate_ = sampleRate;
#endif
  } else {
    if (backend == AudioBackend::NullDevice) PreferSilentDriver();
    // Set for the system device too: its drivers are chosen by now, so a later silent device in
    // this process cannot change them.
    gOpenAlTouched = true;
    {
      QuietStderr quiet;
      device = alcOpenDevice(nullptr);
    }
    if (!device) return false;
    context = alcCreateContext(device, kNoSends);
    ALCint rate = 0;
    alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
    sampleRate_ = rate;
    render_ = nullptr;
  }
  if (!context) {
    alcCloseDevice(device);
    render_ = nullptr;
    return false;
  }
  device_ = device;
  context_ = context;
  backend_ = backend;
  Bind();
  // Clears any stale error, which the check in CreateVoice would otherwise take for its own.
  alGetError();
  return true;
}

AudioDevice::~AudioDevice() {
  if (!context_) return;
  Bind();
  // Covers one-shot and idle voices too, as they also come from CreateVoice. Sources go before
  // buffers because OpenAL refuses to delete a buffer still attached to a source.
  for (Voice v : voices_) {
    ALuint s = v;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    alDeleteSources(1, &s);
  }
  for (auto& [clip, cached] : buffers_) alDeleteBuffers(1, &cached.buffer);
  // A context must not be current when it is destroyed. Another device binds its own again at its
  // next call.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Ctx(context_));
  alcCloseDevice(Dev(device_));
}

void AudioDevice::Bind() const {
  // Several worlds may each hold a device; OpenAL has one current context per process.
  if (context_ && alcGetCurrentContext() != Ctx(context_)) alcMakeContextCurrent(Ctx(context_));
}

AudioDevice::Voice AudioDevice::CreateVoice() {
  if (!context_) return 0;
  Bind();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR || s == 0) return 0;
  // Sounds are heard as they were recorded, not placed in space.
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(s, AL_POSITION, 0, 0, 0);
  alSourcef(s, AL_ROLLOFF_FACTOR, 0);
  voices_.push_back(s);
  return s;
}

void AudioDevice::DestroyVoice(Voice v) {
  if (!context_ || v == 0) return;
  // A voice that is unknown or already destroyed is ignored, so destroying twice does no harm.
  auto it = std::find(voices_.begin(), voices_.end(), v);
  if (it == voices_.end()) return;
  Bind();
  ALuint s = v;
  alSourceStop(s);
  alSourcei(s, AL_BUFFER, 0);
  alDeleteSources(1, &s);
  voices_.erase(it);
  playingClip_.erase(v);
}

unsigned AudioDevice::BufferFor(const std::shared_ptr<AudioClip>& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) {
    // The address alone does not identify a clip, since a new one may be allocated where a freed
    // one was. The weak pointer tells them apart without keeping the clip alive.
    if (it->second.clip.lock() == clip) return it->second.buffer;
    alDeleteBuffers(1, &it->second.buffer);  // a new clip at a freed clip's address
    buffers_.erase(it);
  }
  ALuint b = 0;
  alGenBuffers(1, &b);
  ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  const auto& data = clip->data();
  alBufferData(b, format, data.data(), static_cast<ALsizei>(data.size() * sizeof(std::int16_t)),
               clip->frequency());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    return 0;
  }
  buffers_[clip.get()] = {clip, b};
  return b;
}

void AudioDevice::ReleaseUnusedBuffers() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.buffer);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

void AudioDevice::Apply(Voice v, const VoiceParams& p) {
  if (!context_ || v == 0) return;
  Bind();
  // Volume 1.5 plays as 1, and a negative pitch becomes 0.
  alSourcef(v, AL_GAIN, std::clamp(p.volume, 0.0f, 1.0f));
  alSourcef(v, AL_PITCH, std::max(0.0f, p.pitch));
  alSourcei(v, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
}

void AudioDevice::Start(Voice v, const std::shared_ptr<AudioClip>& clip, const VoiceParams& params) {
  if (!context_ || v == 0 || !clip || clip->samples() == 0) return;
  Bind();
  // Stopped first, because OpenAL does not let a playing source change its buffer. If the upload
  // then fails, the voice stays silent.
  alSourceStop(v);
  unsigned b = BufferFor(clip);
  if (!b) return;
  alSourcei(v, AL_BUFFER, static_cast<ALint>(b));
  // Holding the clip here keeps its cache entry from expiring, so ReleaseUnusedBuffers leaves the
  // attached buffer alone even after the caller drops the clip.
  playingClip_[v] = clip;
  Apply(v, params);
  alSourcePlay(v);
}

void AudioDevice::Stop(Voice v) {
  if (!context_ || v == 0) return;
  Bind();
  alSourceStop(v);
}

void AudioDevice::Pause(Voice v) {
  if (!context_ || v == 0) return;
  Bind();
  alSourcePause(v);
}

void AudioDevice::Resume(Voice v) {
  // Playing a source that is not paused would start it from the beginning, so other states are
  // left as they are.
  if (!context_ || v == 0 || !IsPaused(v)) return;
  Bind();
  alSourcePlay(v);
}

bool AudioDevice::IsPlaying(Voice v) const {
  if (!context_ || v == 0) return false;
  Bind();
  ALint state = 0;
  alGetSourcei(v, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

bool AudioDevice::IsPaused(Voice v) const {
  if (!context_ || v == 0) return false;
  Bind();
  ALint state = 0;
  alGetSourcei(v, AL_SOURCE_STATE, &state);
  return state == AL_PAUSED;
}

float AudioDevice::Offset(Voice v) const {
  if (!context_ || v == 0) return 0;
  Bind();
  ALfloat seconds = 0;
  alGetSourcef(v, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void AudioDevice::SetOffset(Voice v, float seconds) {
  if (!context_ || v == 0 || !playingClip_.count(v)) return;
  Bind();
  float len = playingClip_[v]->length();
  // OpenAL rejects an offset at or past the end, so the limit is just short of it: asking for 5 s
  // in a 2 s clip gives 1.9999. The inner max keeps the upper bound from falling below the lower
  // one.
  alSourcef(v, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, std::max(0.0f, len - 1e-4f)));
  alGetError();
}

void AudioDevice::PlayOneShot(std::uint64_t owner, const std::shared_ptr<AudioClip>& clip,
                              const VoiceParams& params) {
  if (!context_ || !clip) return;
  Voice v = 0;
  if (!idle_.empty()) {
    v = idle_.back();
    idle_.pop_back();
  } else {
    v = CreateVoice();
  }
  if (!v) return;
  VoiceParams p = params;
  // A looping one-shot would not end by itself, and its voice would not return to the pool.
  p.loop = false;
  Start(v, clip, p);
  // Recorded even if Start gave up, for example on an empty clip; the next Advance finds the voice
  // silent and reclaims it.
  oneShots_.push_back({owner, v, clip});
}

bool AudioDevice::IsOneShotPlaying(std::uint64_t owner) const {
  for (const OneShot& o : oneShots_) {
    if (o.owner == owner && IsPlaying(o.voice)) return true;
  }
  return false;
}

void AudioDevice::StopOneShots(std::uint64_t owner) {
  for (const OneShot& o : oneShots_) {
    // The entry stays in the list until Advance recycles its voice.
    if (o.owner == owner) Stop(o.voice);
  }
}

void AudioDevice::Advance([[maybe_unused]] double seconds) {
  if (!context_) return;
  Bind();
#if FURRUN_OPENAL_SOFT
  if (render_ && seconds > 0) {
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_);
    // A stalled frame renders at most half a second, not a burst of minutes.
    pendingFrames_ += std::min(seconds, 0.5) * sampleRate_;
    // Whole frames are rendered and the fraction is carried over. At 44100 Hz, steps of 0.016 s
    // are 705.6 frames each: the first renders 705, the second 706 with 0.2 left, so the sound
    // does not drift from the game's clock.
    auto frames = static_cast<int>(pendingFrames_);
    pendingFrames_ -= frames;
    constexpr int kChunk = 4096;
    while (frames > 0) {
      // Chunks bound the scratch buffer. Half a second at 44100 Hz is 22050 frames: five chunks of
      // 4096 and one of 1570.
      int n = std::min(frames, kChunk);
      scratch_.resize(static_cast<std::size_t>(n) * 2);
      render(Dev(device_), scratch_.data(), n);
      if (capture_) capture_->insert(capture_->end(), scratch_.begin(), scratch_.end());
      frames -= n;
    }
  }
#endif
  for (auto it = oneShots_.begin(); it != oneShots_.end();) {
    // Checked after rendering, so a sound that ended within this step is reclaimed at once. A
    // paused one keeps its voice, as it may still be resumed.
    if (!IsPlaying(it->voice) && !IsPaused(it->voice)) {
      alSourcei(it->voice, AL_BUFFER, 0);
      playingClip_.erase(it->voice);
      idle_.push_back(it->voice);
      it = oneShots_.erase(it);
    } else {
      ++it;
    }
  }
  // Runs after the loop, which has just dropped its holds on finished clips and detached their
  // buffers, so those can be deleted in this same call.
  ReleaseUnusedBuffers();
}

}  // namespace engine
