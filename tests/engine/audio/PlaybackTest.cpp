/*
 * Plays generated tones through audio sources, steps the world frame by frame, and checks the play
 * position, the playing state and the captured output. Most tests share a fixture with one source;
 * the last ones build their own worlds or open audio devices directly. Output is captured as
 * interleaved stereo, so half the buffer's size is its length in frames. Expected times follow
 * from counting steps of 1/60 s, each worth 735 stereo frames at 44.1 kHz.
 */
#include <gtest/gtest.h>

#include "tests/engine/audio/AudioTestSupport.h"

using namespace engine;
using namespace audiotest;

namespace {

// Length of one world step in seconds.
constexpr float kFrame = 1.0f / 60;

TEST_F(AudioTest, HeadlessWorldsRunOnTheFrameClockedSilentDevice) {
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->device().backend(), AudioBackend::FrameClocked);
  EXPECT_EQ(system->device().sampleRate(), 44100);
}

struct PitchCase {
  float pitch;
  float clipSeconds;
};

class Pitch : public AudioTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(Pitch, SetsHowLongTheClipPlaysAndWhereItIs) {
  const PitchCase& c = GetParam();
  source->clip = Tone(440, c.clipSeconds);
  source->pitch = c.pitch;
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // Pitch changes speed, so a 0.5 s clip at pitch 2 is heard for 0.25 s, or 15 steps. After 14
  // steps it is still playing, at 14/60 * 2 = 0.467 s into the clip; two more steps carry it past
  // the end. Stopping one step short and going one beyond keeps rounding of the frame count from
  // mattering.
  const float heard = c.clipSeconds / c.pitch;
  const int frames = static_cast<int>(std::floor(heard / kFrame));
  w.Step(frames - 1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), (frames - 1) * kFrame * c.pitch, 0.002f);
  w.Step(2);
  EXPECT_FALSE(source->isPlaying());
  // A clip that runs out leaves the position at 0, not at its end.
  EXPECT_FLOAT_EQ(source->time(), 0);
  EXPECT_FLOAT_EQ(source->clip->length(), c.clipSeconds) << "the clip's own length does not change";
}

INSTANTIATE_TEST_SUITE_P(Table, Pitch,
                         ::testing::Values(PitchCase{1, 0.5f}, PitchCase{2, 0.5f}, PitchCase{0.5f, 0.25f},
                                           PitchCase{1.45f, 0.3f}));

TEST_F(AudioTest, LoopbackRenderShowsPitchAsFrequency) {
  struct Case {
    float pitch;
    float hz;
  };
  source->clip = Tone(440, 2);
  for (const Case& c : {Case{1, 440}, Case{2, 880}, Case{0.5f, 220}}) {
    auto& out = Capture();
    // Drops the previous pitch's output, so the measurement sees one pitch only.
    out.clear();
    source->pitch = c.pitch;
    source->Play();
    w.Step(30);
    source->Stop();
    // 30 steps give 22050 stereo frames, enough for the window that ends at 20000.
    ASSERT_GE(out.size() / 2, 20000u);
    EXPECT_NEAR(Frequency(out, 44100, 2000, 20000), c.hz, c.hz * 0.01f) << "pitch " << c.pitch;
  }
}

TEST_F(AudioTest, VolumeScalesWhatIsHeardAndMuteSilences) {
  source->clip = Tone(440, 2);
  auto& out = Capture();
  source->Play();
  w.Step(20);
  const float full = Rms(out, 1000, out.size() / 2);
  // The later checks divide by this level, so silence has to fail here first.
  ASSERT_GT(full, 0.05f);
  // The source is never restarted. All 70 steps of the test take about 1.17 s, so the 2 s clip
  // cannot run out and pass for a quiet one.
  for (float v : {0.5f, 0.25f}) {
    out.clear();
    source->volume = v;  // changed while playing
    w.Step(20);
    EXPECT_NEAR(Rms(out, 1000, out.size() / 2) / full, v, 0.02f);
  }
  out.clear();
  source->mute = true;
  w.Step(10);
  EXPECT_LT(Rms(out, 1000, out.size() / 2), 1e-4f);
  EXPECT_TRUE(source->isPlaying()) << "muted, yet still playing";
}

TEST_F(AudioTest, NothingIsHeardOnceStopped) {
  source->clip = Tone(440, 2);
  auto& out = Capture();
  source->Play();
  w.Step(5);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  // Cleared after the stop, so only what is rendered from then on counts.
  out.clear();
  w.Step(5);
  EXPECT_LT(Rms(out, 0, out.size() / 2), 1e-4f);
}

TEST_F(AudioTest, ALoopingClipWrapsUntilStopped) {
  source->clip = Tone(440, 0.25f);
  source->loop = true;
  source->Play();
  w.RunFor(1.1f);
  EXPECT_TRUE(source->isPlaying());
  // 66 steps are 1.1 s: four full passes of 0.25 s and 0.1 s of the fifth.
  EXPECT_NEAR(source->time(), std::fmod(66 * kFrame, 0.25f), 0.002f);
  source->loop = false;  // the current pass is the last
  // 0.15 s of the current pass is left, so 0.3 s covers it but would not end a clip that still
  // looped.
  w.RunFor(0.3f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PlayRestartsAndTimeCanBeSet) {
  source->clip = Tone(440, 1);
  source->Play();
  w.Step(30);
  source->Play();
  EXPECT_FLOAT_EQ(source->time(), 0);
  source->SetTime(0.75f);
  EXPECT_NEAR(source->time(), 0.75f, 1e-3f);
  // From 0.75 s, 0.25 s or 15 steps remain: playing after 14, finished after 16.
  w.Step(14);
  EXPECT_TRUE(source->isPlaying());
  w.Step(2);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PauseHoldsThePlace) {
  source->clip = Tone(440, 1);
  source->Play();
  w.Step(12);
  source->Pause();
  const float t = source->time();
  // Longer than the 0.8 s that remain, so a clip that kept running underneath would have ended.
  w.Step(60);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), t);
  source->UnPause();
  w.Step(6);
  EXPECT_NEAR(source->time(), t + 0.1f, 0.002f);
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndEndBythemselves) {
  source->clip = Tone(440, 2);
  auto blip = AssetRef<AudioClip>(Tone(1000, 0.2f));
  auto& out = Capture();
  // The source's own clip is never started, so the 1000 Hz measured below comes from the one-shots
  // alone. They last 0.2 s or 12 steps, and are over after 6 + 7 = 13.
  source->PlayOneShot(blip);
  EXPECT_TRUE(source->isPlaying()) << "a one-shot counts as playing";
  source->PlayOneShot(blip, 0.5f);
  w.Step(6);
  EXPECT_NEAR(Frequency(out, 44100, 500, out.size() / 2), 1000, 15);
  EXPECT_EQ(source->clip->length(), 2.0f) << "the source's clip is left alone";
  w.Step(7);
  EXPECT_FALSE(source->isPlaying());
  source->PlayOneShot(blip);
  source->Stop();
  EXPECT_FALSE(source->isPlaying()) << "Stop silences one-shots too";
}

TEST_F(AudioTest, SoundIgnoresTheTimeScale) {
  source->clip = Tone(440, 0.5f);
  source->Play();
  // Stops scaled game time; the sound must still advance by 20 real frames, a third of a second.
  w->time().timeScale = 0;
  w.Step(20);
  EXPECT_NEAR(source->time(), 20 * kFrame, 0.002f);
}

TEST_F(AudioTest, PlayOnAwakePlaysWheneverTheSourceIsEnabled) {
  GameObject* other = w.Make("Burst");
  // Deactivated before the component is added, so the clip is in place by the time the source is
  // first enabled.
  other->SetActive(false);
  auto* pop = other->AddComponent<AudioSource>();
  pop->clip = Tone(440, 1);
  EXPECT_FALSE(pop->isPlaying());
  other->SetActive(true);
  EXPECT_TRUE(pop->isPlaying());
  w.Step(10);
  pop->SetEnabled(false);
  EXPECT_FALSE(pop->isPlaying()) << "disabling stops it";
  pop->SetEnabled(true);
  EXPECT_TRUE(pop->isPlaying());
  EXPECT_LT(pop->time(), 0.01f) << "from the start again";

  source->clip = Tone(440, 1);  // playOnAwake off
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, NoClipPlaysNothingAndAFreedClipFinishesSafely) {
  source->Play();
  EXPECT_FALSE(source->isPlaying());
  source->clip = Tone(440, 0.2f);
  source->Play();
  // The sound has 12 steps to run and must reach its end, so playback has to hold the clip itself.
  source->clip = {};  // the only other owner lets go while it plays
  w.Step(6);
  EXPECT_TRUE(source->isPlaying());
  w.Step(8);
  EXPECT_FALSE(source->isPlaying());
  Ref<AudioSource> gone = source;
  w->Destroy(go);
  w.Step();
  EXPECT_FALSE(gone);
}

TEST(AudioWorlds, EachWorldHearsOnlyItsOwnFrames) {
  testing_support::TestWorld a, b;
  auto* sa = a.Make("A")->AddComponent<AudioSource>();
  auto* sb = b.Make("B")->AddComponent<AudioSource>();
  sa->playOnAwake = sb->playOnAwake = false;
  // Both sources share one clip, yet each position must follow its own world: 30 steps are 0.5 s
  // and 6 are 0.1 s.
  sa->clip = sb->clip = Tone(440, 1);
  sa->Play();
  sb->Play();
  a.Step(30);
  b.Step(6);
  EXPECT_NEAR(sa->time(), 0.5f, 0.002f);
  EXPECT_NEAR(sb->time(), 0.1f, 0.002f);
}

TEST(AudioWorlds, TheSameFramesRenderTheSameSamples) {
  auto run = [] {
    testing_support::TestWorld w;
    std::vector<float> out;
    // Attached before playing starts, so the recording covers each of the 27 steps.
    AudioSystem::Of(w.world())->device().SetCapture(&out);
    auto* s = w.Make("S")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->clip = Tone(523, 0.3f);
    s->Play();
    w.Step(7);
    s->pitch = 1.3f;
    s->PlayOneShot(AssetRef<AudioClip>(Tone(880, 0.1f)), 0.5f);
    w.Step(20);
    // Detached before the buffer leaves this scope, so the device does not keep a pointer to it.
    AudioSystem::Of(w.world())->device().SetCapture(nullptr);
    return out;
  };
  const auto first = run();
  EXPECT_EQ(first.size(), 27u * 735 * 2) << "one frame of 1/60 s is 735 stereo frames at 44.1 kHz";
  // Compared for exact equality, with no tolerance, over a run that includes a pitch change and a
  // one-shot in mid-play.
  EXPECT_EQ(first, run());
}

TEST(AudioBackends, TheSilentOpenAlDeviceAndTheSystemDeviceNeverFail) {
  for (AudioBackend asked : {AudioBackend::NullDevice, AudioBackend::SystemDevice}) {
    testing_support::LogCapture log;
    auto device = AudioDevice::Open({asked, 44100});
    ASSERT_NE(device, nullptr);
    // The backend may differ from the one asked for, but a usable one must come back, and without
    // an error in the log.
    EXPECT_NE(device->backend(), AudioBackend::None);
    auto clip = Tone(440, 1);
    AudioDevice::Voice v = device->CreateVoice();
    // Voice 0 means no voice.
    ASSERT_NE(v, 0u);
    device->Start(v, clip, VoiceParams{1, 2, false});
    EXPECT_TRUE(device->IsPlaying(v));
    device->Advance(0.01);
    device->Stop(v);
    EXPECT_FALSE(device->IsPlaying(v));
    EXPECT_TRUE(log.errors().empty());
  }
}

TEST(AudioBackends, WithoutADeviceEveryCallIsHarmless) {
  auto device = AudioDevice::Open({AudioBackend::None, 44100});
  AudioDevice::Voice v = device->CreateVoice();
  EXPECT_EQ(v, 0u);
  device->Start(v, Tone(440, 1), {});
  // Uses an id that was never created, alongside the zero voice, to show that neither needs a
  // check by the caller.
  device->PlayOneShot(1, Tone(440, 1), {});
  device->Advance(1);
  EXPECT_FALSE(device->IsPlaying(v));
  EXPECT_FALSE(device->IsOneShotPlaying(1));
  EXPECT_FLOAT_EQ(device->Offset(v), 0);
}

}  // namespace
