#pragma once
// Reads RIFF/WAVE files: integer PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or stereo.
// Kept in-house: the format is a few chunks, and our own reader can say which byte is wrong.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"

namespace engine {

/// Decodes a WAV file's bytes; errors start with `where`.
Result<std::shared_ptr<AudioClip>> ReadWav(std::span<const std::uint8_t> bytes, const std::string& where);

}  // namespace engine
