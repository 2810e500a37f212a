/*
 * Renders a JSON sound description into a mono 16-bit clip. SynthesizeClip reads the JSON into
 * SynthDef and NoteDef, checks the notes while fixing their start times, adds each one into a
 * shared float buffer and converts the sum to PCM last. Oscillator turns a phase into a waveform
 * value and Envelope turns a time into a loudness. Neither checks its input, so the layout pass
 * has to come before rendering.
 */
#include "engine/audio/SynthClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {
namespace {
enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class Sweep { Exponential, Linear };
}  // namespace

template <>
struct EnumNames<Wave> {
  // The strings stand in the order of the enumerators; a new wave needs its name at the matching
  // position.
  static constexpr std::array names = {"sine", "square", "triangle", "saw", "noise"};
};
template <>
struct EnumNames<Sweep> {
  static constexpr std::array names = {"exponential", "linear"};
};

namespace {

// Marks a field the JSON left out. NaN fails every ordered comparison, which is why the checks
// below are written as !(x > 0): a missing duration is refused by the same test as a zero one.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMaxSeconds = 30;

struct NoteDef {
  Wave wave = Wave::Sine;
  float frequency = 440;
  float to = kNaN;
  Sweep sweep = Sweep::Exponential;
  float duration = kNaN;
  float at = kNaN;
  float gap = 0;
  float volume = 1;
  float attack = 0.005f;
  float decay = 0;
  float sustain = 1;
  float release = 0.01f;
  int seed = 1;
  template <class F>
  static void Reflect(F& f) {
    f.Add("wave", &NoteDef::wave);
    f.Add("frequency", &NoteDef::frequency);
    f.Add("to", &NoteDef::to);
    f.Add("sweep", &NoteDef::sweep);
    f.Add("duration", &NoteDef::duration);
    f.Add("at", &NoteDef::at);
    f.Add("gap", &NoteDef::gap);
    f.Add("volume", &NoteDef::volume);
    f.Add("attack", &NoteDef::attack);
    f.Add("decay", &NoteDef::decay);
    f.Add("sustain", &NoteDef::sustain);
    f.Add("release", &NoteDef::release);
    f.Add("seed", &NoteDef::seed);
  }
};

struct SynthDef {
  int sampleRate = 22050;
  float volume = 1;
  std::vector<NoteDef> notes;
  template <class F>
  static void Reflect(F& f) {
    f.Add("sampleRate", &SynthDef::sampleRate);
    f.Add("volume", &SynthDef::volume);
    f.Add("notes", &SynthDef::notes);
  }
};

// `t` is in seconds from the note's start. With attack 0.1, decay 0.2 and sustain 0.5, t = 0.2 is
// halfway down the decay and gives 1 - 0.5 * 0.5 = 0.75.
float Envelope(const NoteDef& n, float t) {
  float level = n.sustain;
  if (n.attack > 0 && t < n.attack) {
    level = t / n.attack;
  } else if (n.decay > 0 && t < n.attack + n.decay) {
    level = 1 + (n.sustain - 1) * ((t - n.attack) / n.decay);
  }
  float untilEnd = n.duration - t;
  // Release scales the level reached so far instead of replacing it, so the fade has no step at
  // its start: sustain 0.5 halfway through the release gives 0.25.
  if (n.release > 0 && untilEnd < n.release) level *= std::max(0.0f, untilEnd / n.release);
  return level;
}

// `phase` counts cycles, not radians, and only its fraction matters. Noise yields 0 here because
// the render loop makes it itself.
float Oscillator(Wave w, double phase) {
  double frac = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return static_cast<float>(std::sin(2 * 3.14159265358979323846 * frac));
    case Wave::Square: return frac < 0.5 ? 1.0f : -1.0f;
    case Wave::Triangle: return static_cast<float>(frac < 0.5 ? 4 * frac - 1 : 3 - 4 * frac);
    case Wave::Saw: return static_cast<float>(2 * frac - 1);
    case Wave::Noise: break;
  }
  return 0;
}

}  // namespace

Result<std::shared_ptr<AudioClip>> SynthesizeClip(const Json& j, const std::string& where) {
  using R = Result<std::shared_ptr<AudioClip>>;
  SynthDef def;
  ReadContext ctx;
  if (auto s = ReadStruct(StructFields<SynthDef>(), &def, j, ctx); !s) return R::Fail(where + ": " + s.error());
  if (def.sampleRate < 8000 || def.sampleRate > 96000) return R::Fail(where + ": \"sampleRate\" must be 8000..96000");
  if (!(def.volume >= 0 && def.volume <= 1)) return R::Fail(where + ": \"volume\" must be 0..1");
  if (def.notes.empty()) return R::Fail(where + ": no notes");

  // Lay the notes out and check them before rendering anything.
  std::vector<float> starts;
  // `cursor` is the end of the previous note in the list, `end` the latest end of all. After a
  // note at 0 lasting 1 s and one at 0.2 lasting 0.1 s, a third without "at" or "gap" starts at
  // 0.3 while `end` stays 1.
  float cursor = 0, end = 0;
  for (std::size_t i = 0; i < def.notes.size(); ++i) {
    NoteDef& n = def.notes[i];
    const std::string at = where + ": note " + std::to_string(i);
    if (!(n.duration > 0)) return R::Fail(at + ": \"duration\" must be above 0");
    const bool tonal = n.wave != Wave::Noise;
    // Only noise may have frequency 0. The upper limit is the highest pitch the sample rate can
    // carry, 11025 Hz at 22050.
    if (!(n.frequency >= 0) || (tonal && !(n.frequency > 0)) || n.frequency > def.sampleRate / 2.0f) {
      return R::Fail(at + ": \"frequency\" must be above 0 and at most half the sample rate");
    }
    if (!std::isnan(n.to) && (!(n.to > 0) || n.to > def.sampleRate / 2.0f)) {
      return R::Fail(at + ": \"to\" must be above 0 and at most half the sample rate");
    }
    if (!(n.volume >= 0 && n.volume <= 1)) return R::Fail(at + ": \"volume\" must be 0..1");
    if (!(n.sustain >= 0 && n.sustain <= 1)) return R::Fail(at + ": \"sustain\" must be 0..1");
    // The small allowance absorbs float rounding in the sum. The default attack and release count
    // too, so a note shorter than 0.015 s must set them itself.
    if (!(n.attack >= 0 && n.decay >= 0 && n.release >= 0) || n.attack + n.decay + n.release > n.duration + 1e-6f) {
      return R::Fail(at + ": attack, decay and release must be >= 0 and fit in the duration");
    }
    if (!(n.gap >= 0)) return R::Fail(at + ": \"gap\" must be >= 0");
    float start = std::isnan(n.at) ? cursor + n.gap : n.at;
    if (!(start >= 0)) return R::Fail(at + ": \"at\" must be >= 0");
    starts.push_back(start);
    cursor = start + n.duration;
    end = std::max(end, cursor);
  }
  // Checked before the buffer is allocated, which caps it at 30 * 96000 = 2,880,000 samples.
  if (end > kMaxSeconds) return R::Fail(where + ": longer than " + std::to_string(int(kMaxSeconds)) + " seconds");

  const int rate = def.sampleRate;
  std::vector<float> mix(static_cast<std::size_t>(std::ceil(end * rate)), 0.0f);
  for (std::size_t i = 0; i < def.notes.size(); ++i) {
    const NoteDef& n = def.notes[i];
    // Start and length are rounded separately and can together pass the buffer by a sample: 1.5 +
    // 1.5 samples become 2 + 2 in a buffer of 3. The loop's test against mix.size() catches that.
    const auto first = static_cast<std::size_t>(std::lround(starts[i] * rate));
    const auto count = static_cast<std::size_t>(std::lround(n.duration * rate));
    const float f0 = n.frequency, f1 = std::isnan(n.to) ? n.frequency : n.to;
    std::uint32_t noise = static_cast<std::uint32_t>(n.seed) * 2654435761u + 1;  // xorshift state, never 0
    // The product plus 1 can wrap to 0, and xorshift never leaves 0: the noise would be a constant
    // -1.
    if (noise == 0) noise = 1;
    float held = 0;
    double phase = 0, lastHold = -1;
    for (std::size_t k = 0; k < count && first + k < mix.size(); ++k) {
      const float t = static_cast<float>(k) / rate;
      const float u = t / n.duration;
      // Halfway from 440 to 880 Hz the exponential sweep is at about 622, the linear one at 660. A
      // start of 0 takes the linear form because the other divides by f0.
      const float f = n.sweep == Sweep::Linear || f0 <= 0 ? f0 + (f1 - f0) * u : f0 * std::pow(f1 / f0, u);
      float v;
      if (n.wave == Wave::Noise) {
        // A new value is drawn whenever the phase enters another whole cycle; lastHold starts at
        // -1 so that the first sample draws one. At 4000 Hz and a rate of 22050 each value lasts 5
        // or 6 samples.
        if (f0 <= 0 || std::floor(phase) != lastHold) {
          noise ^= noise << 13;
          noise ^= noise >> 17;
          noise ^= noise << 5;
          held = static_cast<float>(noise) / 2147483648.0f - 1.0f;
          lastHold = std::floor(phase);
        }
        v = held;
      } else {
        v = Oscillator(n.wave, phase);
      }
      // Adding up the phase step by step keeps the wave continuous while the frequency changes.
      phase += static_cast<double>(f) / rate;
      mix[first + k] += v * n.volume * Envelope(n, t);
    }
  }
  std::vector<std::int16_t> pcm(mix.size());
  for (std::size_t k = 0; k < mix.size(); ++k) {
    // The clip volume applies before clipping, so a sum of 1.6 at volume 0.5 comes through whole
    // as 0.8.
    pcm[k] = static_cast<std::int16_t>(std::lround(std::clamp(mix[k] * def.volume, -1.0f, 1.0f) * 32767.0f));
  }
  // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole
  // string.
  std::string name = where.substr(where.find_last_of('/') + 1);
  return AudioClip::Create(std::move(name), 1, rate, std::move(pcm));
}

}  // namespace engine
