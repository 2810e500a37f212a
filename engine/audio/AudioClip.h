#pragma once
// A sound held in memory as 16-bit samples, loaded from a WAV file or synthesised from a description.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class AudioClip : public Asset {
 public:
  /// A clip from interleaved samples (`channels` 1 or 2, `frequency` samples per second per channel).
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                           std::vector<std::int16_t> interleaved);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  /// Sample frames per channel.
  int samples() const { return channels_ > 0 ? static_cast<int>(data_.size() / channels_) : 0; }
  /// Seconds at pitch 1.
  float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / frequency_ : 0.0f; }
  const std::vector<std::int16_t>& data() const { return data_; }

 private:
  std::string name_;
  int channels_ = 1;
  int frequency_ = 44100;
  std::vector<std::int16_t> data_;
};

}  // namespace engine
