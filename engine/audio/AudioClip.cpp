/*
 * Builds a clip by taking over the samples passed in and trimming them to whole sample frames.
 */
#include "engine/audio/AudioClip.h"

#include <cassert>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<std::int16_t> interleaved) {
  assert((channels == 1 || channels == 2) && frequency > 0);
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  clip->data_ = std::move(interleaved);
  // Drops a trailing partial frame: 7 stereo samples become 6, which is 3 frames.
  clip->data_.resize(clip->data_.size() - clip->data_.size() % channels);
  return clip;
}

}  // namespace engine
