/*
 * Builds small WAV files and synth descriptions in memory, decodes them and checks the resulting
 * clips or the error text. One helper assembles WAV bytes for both the good and the broken tables,
 * so a change to its layout also moves the byte offset that one error message quotes. Another
 * parses JSON text and hands it to the synthesizer under a fixed path, which the error tests then
 * look for. The last tests go through an asset catalogue instead, with the shipped audio folder
 * and a temporary directory as content.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioLoaders.h"
#include "engine/audio/SynthClip.h"
#include "engine/audio/WavReader.h"
#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using namespace audiotest;

namespace {

// A RIFF/WAVE file: a format chunk (of `fmtSize` bytes, zero-padded) and a data chunk.
std::vector<std::uint8_t> Wav(std::uint16_t format, std::uint16_t channels, std::uint32_t rate,
                              std::uint16_t bits, const std::vector<std::uint8_t>& data,
                              std::uint32_t fmtSize = 16, std::uint16_t subFormat = 0) {
  // With the default 16-byte format chunk, the data chunk's tag lands at byte 48: 12 bytes of RIFF
  // header, 12 of LIST chunk, 8 of format header and 16 of format. The truncated-file case expects
  // that number in its message.
  std::string out;  // built as text: GCC 12 misreads byte-vector inserts as overflows
  auto u32 = [&](std::uint32_t v) {
    // WAV numbers are little-endian, so the low byte goes first whatever the host's own order.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    out.push_back(static_cast<char>(v));
    out.push_back(static_cast<char>(v >> 8));
  };
  auto tag = [&](const char* t) { out.append(t, 4); };
  tag("RIFF");
  u32(0);  // readers must not rely on the overall size
  tag("WAVE");
  tag("LIST");  // an unrelated chunk of odd size, padded
  u32(3);
  // The fourth byte is the literal's terminating zero. It serves as the pad byte that RIFF puts
  // after an odd-sized chunk, while the size field still says 3.
  out.append("abc", 4);
  tag("fmt ");
  // This is the declared size. Sixteen bytes are written even when it is smaller, so a size of 14
  // gives a header that claims less than is there; a larger size is filled up with zeros below.
  u32(fmtSize);
  const std::size_t fmtStart = out.size();
  u16(format);
  u16(channels);
  u32(rate);
  u32(rate * channels * bits / 8);
  u16(static_cast<std::uint16_t>(channels * bits / 8));
  u16(bits);
  while (out.size() < fmtStart + fmtSize) out.push_back(0);
  // 0xFFFE marks the extensible layout, where the real format code opens the sub-format field 24
  // bytes into the chunk. Such a call must pass an fmtSize of at least 26, or these writes fall
  // outside the chunk.
  if (format == 0xFFFE) {
    out[fmtStart + 24] = static_cast<char>(subFormat);
    out[fmtStart + 25] = static_cast<char>(subFormat >> 8);
  }
  tag("data");
  u32(static_cast<std::uint32_t>(data.size()));
  // No pad byte follows, even for odd data such as the three bytes of the Unsigned8 case, so a
  // reader must accept a file that ends right after its last sample.
  out.append(data.begin(), data.end());
  return std::vector<std::uint8_t>(out.begin(), out.end());
}

// Copies the floats in the host's byte order, which matches the WAV format on little-endian
// machines.
std::vector<std::uint8_t> Floats(std::initializer_list<float> values) {
  std::vector<std::uint8_t> out(values.size() * 4);
  std::size_t i = 0;
  for (float v : values) std::memcpy(&out[4 * i++], &v, 4);
  return out;
}

struct WavCase {
  // Used as the test's name suffix, so GoogleTest needs it to be unique and made of letters,
  // digits or underscores.
  const char* name;
  std::vector<std::uint8_t> file;
  int channels;
  int rate;
  // Expected samples, interleaved by channel: the stereo case holds left, right, left, right.
  std::vector<std::int16_t> samples;
};

class WavFormats : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavFormats, DecodeToSixteenBitSamples) {
  auto clip = ReadWav(GetParam().file, "audio/t.wav");
  ASSERT_TRUE(clip) << clip.error();
  EXPECT_EQ(clip.value()->channels(), GetParam().channels);
  EXPECT_EQ(clip.value()->frequency(), GetParam().rate);
  EXPECT_EQ(clip.value()->data(), GetParam().samples);
  // Length counts frames, not samples: the stereo case has 4 samples in 2 channels, so 2 frames at
  // 22050 Hz.
  EXPECT_FLOAT_EQ(clip.value()->length(),
                  float(GetParam().samples.size() / GetParam().channels) / float(GetParam().rate));
}

// Each row pins a conversion. Unsigned 8-bit is centred on 0x80, so 0xFF becomes 127 * 256 =
// 0x7F00 and 0 becomes -32768. Wider integers keep their top 16 bits: 0x123400 gives 0x1234.
// Floats scale by 32767 with rounding, so 0.5 gives 16384, and 2.0 is clamped to 32767.
INSTANTIATE_TEST_SUITE_P(
    Table, WavFormats,
    ::testing::Values(
        WavCase{"Unsigned8", Wav(1, 1, 8000, 8, {0x80, 0xFF, 0x00}), 1, 8000, {0, 0x7F00, -32768}},
        WavCase{"Stereo16",
                Wav(1, 2, 22050, 16, {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F}),
                2,
                22050,
                {1, -1, -32768, 32767}},
        WavCase{
            "Packed24", Wav(1, 1, 44100, 24, {0x00, 0x34, 0x12, 0xFF, 0xFF, 0xFF}), 1, 44100, {0x1234, -1}},
        WavCase{"Int32", Wav(1, 1, 48000, 32, {0x00, 0x00, 0x00, 0x40}), 1, 48000, {0x4000}},
        WavCase{
            "Float32", Wav(3, 1, 44100, 32, Floats({0.5f, -1.0f, 2.0f})), 1, 44100, {16384, -32767, 32767}},
        WavCase{"Extensible", Wav(0xFFFE, 1, 44100, 16, {0x10, 0x00}, 40, 1), 1, 44100, {16}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadWav {
  const char* name;
  std::vector<std::uint8_t> file;
  // A fragment that the error must contain, not the whole text, since the path is checked
  // separately.
  const char* message;
};

class BrokenWav : public ::testing::TestWithParam<BadWav> {};

TEST_P(BrokenWav, GivesALocatedError) {
  auto clip = ReadWav(GetParam().file, "audio/bad.wav");
  ASSERT_FALSE(clip);
  EXPECT_NE(clip.error().find("audio/bad.wav: "), std::string::npos) << clip.error();
  EXPECT_NE(clip.error().find(GetParam().message), std::string::npos) << clip.error();
}

// Cuts a 60-byte file to 57, leaving one byte of data where the chunk header still promises four.
std::vector<std::uint8_t> Truncated() {
  auto f = Wav(1, 1, 8000, 16, {1, 0, 2, 0});
  f.resize(f.size() - 3);
  return f;
}

// Except for the first two, the files have intact RIFF headers, so each has to be turned down for
// what a chunk says. The ADPCM row also has an odd bit depth of 4, yet the format code is what
// must be reported.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenWav,
    ::testing::Values(
        BadWav{"NotRiff", {'O', 'g', 'g', 'S', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF/WAVE file"},
        BadWav{"Empty", {}, "not a RIFF/WAVE file"},
        BadWav{"TruncatedData", Truncated(), "chunk 'data' at byte 48 runs past the end of the file"},
        BadWav{"Adpcm", Wav(2, 1, 8000, 4, {0}), "unsupported sample format 2"},
        BadWav{"Surround", Wav(1, 6, 44100, 16, {}), "6 channels (mono or stereo only)"},
        BadWav{"TwelveBit", Wav(1, 1, 44100, 12, {}), "12-bit samples are not supported"},
        BadWav{"ZeroRate", Wav(1, 1, 0, 16, {}), "sample rate 0 out of range"},
        BadWav{"ShortFormat", Wav(1, 1, 8000, 16, {}, 14), "'fmt ' chunk too short"}),
    [](const auto& info) { return std::string(info.param.name); });

// Malformed text makes the parse call throw before the synthesizer runs, so callers pass valid
// JSON and test only its content. Broken JSON is covered by the catalogue test at the end.
Result<std::shared_ptr<AudioClip>> Synth(const std::string& json) {
  return SynthesizeClip(nlohmann::json::parse(json), "audio/s.sfx.json");
}

TEST(Synth, ToneHasItsFrequencyLengthAndEnvelope) {
  auto clip = Synth(
      R"({"sampleRate": 22050, "notes": [{"frequency": 1000, "duration": 0.2, "attack": 0.05, "release": 0.05}]})");
  ASSERT_TRUE(clip) << clip.error();
  const auto& d = clip.value()->data();
  EXPECT_EQ(clip.value()->frequency(), 22050);
  // 0.2 s at 22050 Hz is 4410 samples.
  EXPECT_EQ(clip.value()->samples(), 4410);
  std::vector<float> stereo;  // the measuring helpers read interleaved stereo
  // Scales each sample to -1..1 and pairs it with a silent right channel.
  for (auto s : d) stereo.insert(stereo.end(), {s / 32767.0f, 0});
  EXPECT_NEAR(Frequency(stereo, 22050, 0, d.size()), 1000, 10);
  // Attack and release last about 1102 samples each. The first 200 samples lie within the first
  // fifth of the attack, 1500 to 2900 lies between the two ramps, and the last 110 are the tail of
  // the release. A full-scale sine has an RMS of 0.707.
  EXPECT_LT(Rms(stereo, 0, 200), 0.1f) << "fading in";
  EXPECT_NEAR(Rms(stereo, 1500, 2900), 0.707f, 0.02f) << "full in the middle";
  EXPECT_LT(Rms(stereo, 4300, 4410), 0.05f) << "fading out";
}

TEST(Synth, SweepsGlideBetweenFrequencies) {
  for (const char* sweep : {"linear", "exponential"}) {
    auto clip =
        Synth(std::string(
                  R"({"notes": [{"wave": "sine", "frequency": 500, "to": 2000, "duration": 1, "sweep": ")") +
              sweep + R"(", "attack": 0, "release": 0}]})");
    ASSERT_TRUE(clip) << clip.error();
    std::vector<float> stereo;
    for (auto s : clip.value()->data()) stereo.insert(stereo.end(), {s / 32767.0f, 0});
    // Halfway, a linear sweep is at the average, (500 + 2000) / 2 = 1250 Hz, and an exponential
    // one at the geometric mean, sqrt(500 * 2000) = 1000 Hz.
    const float middle = std::string(sweep) == "linear" ? 1250.0f : 1000.0f;
    // The first 0.05 s has its midpoint at 0.025 s, where the linear sweep is at 537.5 Hz and the
    // exponential one near 518 Hz. The tolerance of 40 admits both; only the middle window tells
    // them apart.
    EXPECT_NEAR(Frequency(stereo, 22050, 0, 1102), 500 + 1500 * 0.025f, 40) << sweep;
    EXPECT_NEAR(Frequency(stereo, 22050, 10474, 11576), middle, 40) << sweep;
  }
}

TEST(Synth, NotesFollowOneAnotherOrStartWhereTold) {
  auto clip = Synth(R"({"sampleRate": 8000, "notes": [
      {"frequency": 400, "duration": 0.1, "release": 0},
      {"frequency": 400, "duration": 0.1, "gap": 0.1, "release": 0},
      {"frequency": 800, "duration": 0.05, "at": 0.4, "release": 0}]})");
  ASSERT_TRUE(clip) << clip.error();
  // At 8000 Hz the notes cover samples 0 to 800, 1600 to 2400 and 3200 to 3600. "gap" adds silence
  // after the previous note, while "at" counts from the start of the clip. The windows below stay
  // a little inside these edges.
  EXPECT_EQ(clip.value()->samples(), 3600);
  std::vector<float> stereo;
  for (auto s : clip.value()->data()) stereo.insert(stereo.end(), {s / 32767.0f, 0});
  EXPECT_GT(Rms(stereo, 100, 700), 0.5f);
  EXPECT_LT(Rms(stereo, 820, 1580), 1e-3f) << "the gap";
  EXPECT_GT(Rms(stereo, 1700, 2300), 0.5f);
  EXPECT_LT(Rms(stereo, 2420, 3180), 1e-3f);
  EXPECT_NEAR(Frequency(stereo, 8000, 3200, 3600), 800, 30);
}

TEST(Synth, NoiseIsSetBySeed) {
  // Noise has no pitch, so a frequency of 0 is accepted here.
  auto noise = [](int seed) {
    return Synth(R"({"notes": [{"wave": "noise", "frequency": 0, "duration": 0.05, "seed": )" +
                 std::to_string(seed) + "}]}");
  };
  auto a = noise(1), b = noise(1), c = noise(2);
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a.value()->data(), b.value()->data());
  EXPECT_NE(a.value()->data(), c.value()->data());
}

struct BadSynth {
  const char* name;
  const char* text;
  const char* message;
};

class BrokenSynth : public ::testing::TestWithParam<BadSynth> {};

TEST_P(BrokenSynth, GivesALocatedError) {
  auto clip = Synth(GetParam().text);
  ASSERT_FALSE(clip);
  EXPECT_NE(clip.error().find("audio/s.sfx.json: "), std::string::npos) << clip.error();
  EXPECT_NE(clip.error().find(GetParam().message), std::string::npos) << clip.error();
}

// Note numbers in messages count from 0, so the loud second note is "note 1". The limits are
// crossed plainly: 5000 Hz against a half rate of 4000, ramps of 0.08 + 0.05 s in a 0.1 s note,
// and an end at 40 + 1 = 41 s. A misspelt key must be named as such, not reported as a missing
// duration.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenSynth,
    ::testing::Values(
        BadSynth{"NoNotes", R"({"notes": []})", "no notes"},
        BadSynth{"UnknownWave", R"({"notes": [{"wave": "organ", "duration": 1}]})",
                 "unknown value \"organ\""},
        BadSynth{"NoDuration", R"({"notes": [{"frequency": 300}]})", "note 0: \"duration\" must be above 0"},
        BadSynth{"AboveNyquist", R"({"sampleRate": 8000, "notes": [{"frequency": 5000, "duration": 1}]})",
                 "note 0: \"frequency\" must be above 0 and at most half the sample rate"},
        BadSynth{"EnvelopeTooLong", R"({"notes": [{"duration": 0.1, "attack": 0.08, "release": 0.05}]})",
                 "fit in the duration"},
        BadSynth{"TooLong", R"({"notes": [{"duration": 1, "at": 40}]})", "longer than 30 seconds"},
        BadSynth{"LoudNote", R"({"notes": [{"duration": 1}, {"duration": 1, "volume": 3}]})",
                 "note 1: \"volume\" must be 0..1"},
        BadSynth{"TypoKey", R"({"notes": [{"duraton": 1}]})", "unknown field 'duraton'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioContent, EveryShippedClipLoads) {
  // ctest names the source tree; run by hand, this file's own path does.
  const char* env = std::getenv("FURRUN_SOURCE_DIR");
  const std::filesystem::path root =
      env ? std::filesystem::path(env) : std::filesystem::path(__FILE__).parent_path() / "../../..";
  // Checked first because iterating over a missing directory throws.
  ASSERT_TRUE(std::filesystem::is_directory(root / "content/audio")) << root;
  AssetCatalogue catalogue(std::filesystem::path(root) / "content");
  InstallAudioLoaders(catalogue);
  int loaded = 0;
  // Each entry directly in the folder is taken for a clip, so a subfolder or a file of another
  // kind there fails the test.
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(root) / "content/audio")) {
    const std::string address = "audio/" + entry.path().filename().string();
    auto clip = catalogue.LoadAs<AudioClip>(address);
    ASSERT_TRUE(clip) << clip.error();
    EXPECT_GT(clip.value()->length(), 0.02f) << address;
    EXPECT_LT(clip.value()->length(), 2.0f) << address;
    ++loaded;
  }
  // Without this, an empty folder would pass with nothing checked.
  EXPECT_GT(loaded, 0);
}

TEST(AudioContent, WavAndSynthFilesLoadThroughTheCatalogue) {
  testing_support::TempDir dir;
  auto wav = Wav(1, 1, 8000, 16, {1, 0, 2, 0});
  // Built from iterators because the file contains zero bytes, which would end a C string early.
  dir.Write("audio/two.wav", std::string(wav.begin(), wav.end()));
  dir.Write("audio/blip.sfx.json", R"({"notes": [{"duration": 0.1}]})");
  // The closing bracket and brace are left off on purpose, so the failure comes from parsing and
  // must give a line number.
  dir.Write("audio/bad.sfx.json", R"({"notes": [{"duration": 0.1})");
  AssetCatalogue catalogue(dir.path());
  InstallAudioLoaders(catalogue);
  auto two = catalogue.LoadAs<AudioClip>("audio/two.wav");
  ASSERT_TRUE(two) << two.error();
  EXPECT_EQ(two.value()->samples(), 2);
  EXPECT_EQ(two.value()->name(), "two.wav");
  auto blip = catalogue.LoadAs<AudioClip>("audio/blip.sfx.json");
  ASSERT_TRUE(blip) << blip.error();
  EXPECT_NEAR(blip.value()->length(), 0.1f, 1e-4f);
  auto bad = catalogue.LoadAs<AudioClip>("audio/bad.sfx.json");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("audio/bad.sfx.json: not valid JSON at line 1"), std::string::npos)
      << bad.error();
}

}  // namespace
