#pragma once
// Tones made in the test, a source on an object of a headless world, and measurements of what the
// frame-clocked device rendered.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/support/TestWorld.h"

namespace audiotest {

/// A mono sine of `hz` lasting `seconds`.
inline std::shared_ptr<engine::AudioClip> Tone(float hz, float seconds, int rate = 44100,
                                               float amplitude = 0.5f) {
  std::vector<std::int16_t> pcm(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    pcm[i] = static_cast<std::int16_t>(
        std::lround(amplitude * 32767 * std::sin(2 * 3.14159265358979 * hz * i / rate)));
  }
  return engine::AudioClip::Create("tone", 1, rate, std::move(pcm));
}

/// Upward zero crossings per second of one channel of interleaved stereo, over [from, to) frames.
inline float Frequency(const std::vector<float>& stereo, int rate, std::size_t from, std::size_t to) {
  int crossings = 0;
  to = std::min(to, stereo.size() / 2);
  for (std::size_t i = from + 1; i < to; ++i) {
    if (stereo[2 * (i - 1)] < 0 && stereo[2 * i] >= 0) ++crossings;
  }
  return to > from ? crossings * static_cast<float>(rate) / static_cast<float>(to - from) : 0;
}

inline float Rms(const std::vector<float>& stereo, std::size_t from, std::size_t to) {
  double sum = 0;
  to = std::min(to, stereo.size() / 2);
  for (std::size_t i = from; i < to; ++i) sum += double(stereo[2 * i]) * stereo[2 * i];
  return to > from ? static_cast<float>(std::sqrt(sum / double(to - from))) : 0;
}

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    system = engine::AudioSystem::Of(w.world());
    go = w.Make("Speaker");
    source = go->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
  }
  /// The frames rendered from now on are kept.
  std::vector<float>& Capture() {
    system->device().SetCapture(&captured);
    return captured;
  }
  ~AudioTest() override {
    if (system) system->device().SetCapture(nullptr);
  }

  testing_support::TestWorld w;
  engine::AudioSystem* system;
  engine::GameObject* go;
  engine::AudioSource* source;
  std::vector<float> captured;
};

}  // namespace audiotest
