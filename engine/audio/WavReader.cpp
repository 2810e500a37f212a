/*
 * Decodes a WAV image held in memory into 16-bit samples. ReadWav walks the chunks, noting the
 * format fields and where the sample data lies, and checks and converts them only after the walk,
 * so the two chunks may come in either order. The data span points into the caller's bytes; the
 * clip gets converted samples.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {
namespace {

// Builds the value from little-endian bytes, whatever the host's byte order or the pointer's
// alignment. The top byte is made unsigned first so that its shift cannot run into an int's sign
// bit.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;
constexpr std::size_t kMaxSamples = 64u * 1024 * 1024;  // 64 M samples: far beyond any game sound

}  // namespace

Result<std::shared_ptr<AudioClip>> ReadWav(std::span<const std::uint8_t> bytes, const std::string& where) {
  using R = Result<std::shared_ptr<AudioClip>>;
  // The RIFF size in bytes 4 to 7 is not consulted; chunks are measured against the real length of
  // `bytes`.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return R::Fail(where + ": not a RIFF/WAVE file");
  }
  std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0;
  bool haveFmt = false;
  std::span<const std::uint8_t> data;
  bool haveData = false;
  std::size_t pos = 12;
  // Fewer than 8 bytes at the end cannot hold a chunk header and are ignored. If a chunk id
  // repeats, the later one replaces the earlier.
  while (pos + 8 <= bytes.size()) {
    const std::uint8_t* h = bytes.data() + pos;
    std::string id(reinterpret_cast<const char*>(h), 4);
    // Kept in 64 bits so that a size near 4 GiB cannot wrap the bounds check below.
    std::uint64_t size = U32(h + 4);
    if (pos + 8 + size > bytes.size()) {
      return R::Fail(where + ": chunk '" + id + "' at byte " + std::to_string(pos) + " runs past the end of the file");
    }
    const std::uint8_t* body = h + 8;
    if (id == "fmt ") {
      if (size < 16) return R::Fail(where + ": 'fmt ' chunk too short (" + std::to_string(size) + " bytes)");
      format = U16(body);
      channels = U16(body + 2);
      rate = U32(body + 4);
      blockAlign = U16(body + 12);
      bits = U16(body + 14);
      if (format == kExtensible) {
        if (size < 40) return R::Fail(where + ": extensible 'fmt ' chunk too short");
        // Offset 24 is the 16 basic bytes plus extension size (2), valid bits (2) and channel mask
        // (4).
        format = U16(body + 24);  // the sub-format GUID starts with the plain format tag
      }
      haveFmt = true;
    } else if (id == "data") {
      data = std::span<const std::uint8_t>(body, static_cast<std::size_t>(size));
      haveData = true;
    }
    // A 5-byte chunk advances by 8 + 5 + 1 = 14. If the last chunk lacks its pad byte, the loop
    // just ends.
    pos += 8 + size + (size & 1);  // chunks are padded to an even size
  }
  if (!haveFmt) return R::Fail(where + ": no 'fmt ' chunk");
  if (!haveData) return R::Fail(where + ": no 'data' chunk");
  if (format != kPcm && format != kFloat) {
    return R::Fail(where + ": unsupported sample format " + std::to_string(format) + " (PCM or 32-bit float only)");
  }
  if (channels != 1 && channels != 2) {
    return R::Fail(where + ": " + std::to_string(channels) + " channels (mono or stereo only)");
  }
  if (rate < 1000 || rate > 192000) return R::Fail(where + ": sample rate " + std::to_string(rate) + " out of range");
  const bool okBits = format == kFloat ? bits == 32 : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!okBits) return R::Fail(where + ": " + std::to_string(bits) + "-bit samples are not supported");
  const std::size_t bytesPer = bits / 8;
  // The conversion below steps by bytesPer alone, so samples must be packed: 24-bit stereo needs
  // blocks of exactly 6 bytes.
  if (blockAlign != bytesPer * channels) return R::Fail(where + ": block size " + std::to_string(blockAlign) + " does not match the format");
  const std::size_t count = data.size() / bytesPer;
  if (count > kMaxSamples) return R::Fail(where + ": too long");
  // Drops an incomplete last frame: 7 stereo samples become 6.
  std::vector<std::int16_t> out(count - count % channels);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::uint8_t* s = data.data() + i * bytesPer;
    std::int32_t v = 0;
    if (format == kFloat) {
      float f;
      std::memcpy(&f, s, 4);
      // NaN would pass through the clamp, and lround has no defined result for it; infinities
      // become silence as well.
      if (!std::isfinite(f)) f = 0;
      v = static_cast<std::int32_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
    } else if (bits == 8) {
      // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768 and 255 becomes 32512.
      v = (static_cast<std::int32_t>(s[0]) - 128) << 8;
    } else if (bits == 16) {
      v = static_cast<std::int16_t>(U16(s));
    } else if (bits == 24) {
      // Places the three bytes at the top of the word so that the shift back down extends the sign
      // and drops the lowest byte: 00 00 80 gives -32768.
      v = static_cast<std::int32_t>((std::uint32_t(s[0]) << 8) | (std::uint32_t(s[1]) << 16) | (std::uint32_t(s[2]) << 24)) >> 16;
    } else {
      v = static_cast<std::int32_t>(U32(s)) >> 16;
    }
    out[i] = static_cast<std::int16_t>(v);
  }
  std::string name = where.substr(where.find_last_of('/') + 1);
  return AudioClip::Create(std::move(name), channels, static_cast<int>(rate), std::move(out));
}

}  // namespace engine
