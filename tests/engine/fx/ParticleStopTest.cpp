/*
 * Checks when a particle system counts as stopped and what follows from it. A table-driven test
 * plays one system per case, frame by frame, and measures the time of its stop through a listener,
 * while a probe component on the same object counts the stop message. A second fixture tries the
 * stop actions, explicit stops and hiding the object. Time passes only when a test steps its
 * TestWorld, so each stop can be pinned to a frame or to a gap between two checks.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Random.h"
#include "engine/core/TypeOf.h"
#include "engine/fx/ParticleSystem.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;
// Infinity compares equal only to itself, so the `c.latest == kNever` test cannot match a real
// time limit.
constexpr float kNever = std::numeric_limits<float>::infinity();

/// Counts the stop messages its object receives.
class StopProbe : public Component {
  ENGINE_COMPONENT(StopProbe, Component)
 public:
  int messages = 0;
  void OnParticleSystemStopped() { ++messages; }
  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Message("OnParticleSystemStopped", &StopProbe::OnParticleSystemStopped);
  }
};
ENGINE_DEFINE_COMPONENT(StopProbe)

struct StopCase {
  const char* name;
  bool loop;
  float duration;
  float startDelay;
  RandomRange lifetime;
  float rate;
  int burst;       // particles at time 0 (0: none)
  float earliest;  // stop expected no earlier than this (seconds after Play)...
  float latest;    // ...and no later (kNever: not within the run)
};

class StopTiming : public ::testing::TestWithParam<StopCase> {
 protected:
  testing_support::TestWorld w;
  // Frame count just before activation; the listener subtracts it to turn a frame number into
  // seconds since Play.
  int startFrame = 0;
};

TEST_P(StopTiming, NonLoopingStopsAfterDurationAndLongestLifetimeLoopingNever) {
  const StopCase& c = GetParam();
  // A fixed seed makes the drawn lifetimes repeat from run to run.
  Random::SetSeed(7);
  GameObject* go = w.Make("Effect");
  // Activation starts play, so the object stays inactive until the settings and the listener are
  // in place.
  go->SetActive(false);
  auto* ps = go->AddComponent<ParticleSystem>();
  auto* probe = go->AddComponent<StopProbe>();
  ps->main.loop = c.loop;
  ps->main.duration = c.duration;
  ps->main.startDelay = c.startDelay;
  ps->main.startLifetime = c.lifetime;
  ps->main.stopAction = ParticleStopAction::Callback;
  ps->emission.rateOverTime = c.rate;
  if (c.burst > 0) ps->emission.bursts = {ParticleBurst{0, c.burst, 1, 0.01f}};
  int events = 0;
  float stoppedAt = -1;
  ps->AddStoppedListener([&, this](ParticleSystem& s) {
    ++events;
    // Whole frames since the start times 1/60 s: a stop 120 frames in gives 2 s. If no event
    // comes, the initial -1 stays and fails the `earliest` check below.
    stoppedAt = static_cast<float>(w->time().frameCount - startFrame) * kFrame;
    EXPECT_TRUE(s.isStopped());
    EXPECT_FALSE(s.isPlaying());
  });
  startFrame = w->time().frameCount;
  go->SetActive(true);  // plays on awake
  ASSERT_TRUE(ps->isPlaying());
  float longest = 0;
  // The cap of 480 frames is 8 s, well past the largest finite limit of 2 s, so only a system that
  // does not stop by itself runs it out.
  for (int frame = 0; frame < 8 * 60 && events == 0; ++frame) {
    w.Step();
    // Sampled every frame because dead particles leave the list; the maximum has to be kept from
    // while they were alive.
    for (const Particle& p : ps->particles()) longest = std::max(longest, p.startLifetime);
    if (events == 0) {
      // Playing lasts beyond the duration: with duration 1 and lifetime 2, emission is over after
      // 1 s but the burst keeps the system playing until 2 s.
      EXPECT_TRUE(ps->isPlaying()) << "frame " << frame;
    }
  }
  if (c.latest == kNever) {
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(ps->isPlaying());
    // The looping case has sent nothing so far. Stopping it by hand and waiting out the longest
    // lifetime brings it to the same single event the shared checks below expect.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    w.RunFor(c.lifetime.Max() + 2 * kFrame);
  } else {
    EXPECT_GE(stoppedAt, c.earliest - 1e-4f);
    // A stop is only seen on a frame, so it may come up to one frame after the exact time.
    EXPECT_LE(stoppedAt, c.latest + kFrame + 1e-4f);
    // Burst particles are all born when the delay ends, so the last death is at delay plus longest
    // lifetime. This holds only if that lifetime reaches the duration, as in the table's random
    // case (at least 0.5 s against 0.5 s).
    if (c.burst > 0 && c.lifetime.min != c.lifetime.max) {
      // The longest life actually drawn decides it.
      EXPECT_NEAR(stoppedAt, c.startDelay + longest, kFrame + 1e-4f);
    }
  }
  EXPECT_EQ(events, 1);
  EXPECT_EQ(probe->messages, 1);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(ps->particleCount(), 0);
  w.RunFor(1);
  EXPECT_EQ(events, 1) << "a stopped system reports once";
}

// Expected stop is the delay plus the later of the duration and the last particle's death. At rate
// 20 a particle comes every 0.05 s, so the last one is born between 0.95 and 1 s and dies 0.5 s
// later: 1.45 to 1.5 s. With delay 0.5, duration 1 and lifetime 0.25 the duration decides: 1.5 s.
INSTANTIATE_TEST_SUITE_P(
    Table, StopTiming,
    ::testing::Values(StopCase{"BurstOutlivesDuration", false, 1, 0, 2, 0, 10, 2, 2},
                      StopCase{"RateUntilTheEnd", false, 1, 0, 0.5f, 20, 0, 1.45f, 1.5f},
                      StopCase{"StartDelayCountsFirst", false, 1, 0.5f, 0.25f, 0, 4, 1.5f, 1.5f},
                      StopCase{"NothingEmittedStopsAtDuration", false, 1, 0, 3, 0, 0, 1, 1},
                      StopCase{"RandomLifetimes", false, 0.5f, 0, RandomRange(0.5f, 1.5f), 0, 40, 0.5f, 1.5f},
                      StopCase{"LoopingNeverStops", true, 1, 0, 0.5f, 20, 5, 0, kNever}),
    [](const auto& info) { return std::string(info.param.name); });

class StopActions : public ::testing::Test {
 protected:
  ParticleSystem* Make(ParticleStopAction action) {
    GameObject* go = w.Make("Effect");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->main.loop = false;
    // Duration plus lifetime puts the stop at 0.75 s at the latest, between the checks made at 0.7
    // s and 0.8 s.
    ps->main.duration = 0.5f;
    ps->main.startLifetime = 0.25f;
    ps->main.stopAction = action;
    return ps;
  }
  testing_support::TestWorld w;
};

TEST_F(StopActions, DisableDestroyOrCallBackOnceStopped) {
  // Held as Ref because one of these objects is destroyed during the run; a Ref then tests false,
  // where a raw pointer would dangle.
  Ref<ParticleSystem> disabled = Make(ParticleStopAction::Disable);
  Ref<ParticleSystem> destroyed = Make(ParticleStopAction::Destroy);
  Ref<ParticleSystem> none = Make(ParticleStopAction::None);
  auto* probe = none->gameObject().AddComponent<StopProbe>();
  w.RunFor(0.7f);
  EXPECT_TRUE(disabled->gameObject().activeSelf());
  EXPECT_TRUE(destroyed.alive());
  w.RunFor(0.1f);
  ASSERT_TRUE(disabled);
  EXPECT_FALSE(disabled->gameObject().activeSelf());
  EXPECT_FALSE(destroyed);
  EXPECT_TRUE(none->isStopped());
  EXPECT_EQ(probe->messages, 0) << "the message goes out only for the callback action";
}

TEST_F(StopActions, StopLetsParticlesDieUnlessCleared) {
  auto* ps = Make(ParticleStopAction::Callback);
  // Looping keeps the system from ending by itself, so the messages counted here come from the two
  // Stop calls.
  ps->main.loop = true;
  auto* probe = ps->gameObject().AddComponent<StopProbe>();
  w.RunFor(0.3f);
  ASSERT_GT(ps->particleCount(), 0);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isStopped()) << "particles still alive";
  // Particles live 0.25 s, so the youngest are still there 0.2 s after Stop and all are gone after
  // 0.3 s.
  w.RunFor(0.2f);
  EXPECT_GT(ps->particleCount(), 0);
  EXPECT_EQ(probe->messages, 0);
  w.RunFor(0.1f);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(probe->messages, 1);

  ps->Play();
  w.RunFor(0.3f);
  // Clearing leaves no particle to wait for, so the system is stopped and the second message is
  // out before another frame runs.
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_TRUE(ps->isStopped());
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(probe->messages, 2);
}

TEST_F(StopActions, HidingAnEffectClearsItWithoutNotice) {
  auto* ps = Make(ParticleStopAction::Callback);
  auto* probe = ps->gameObject().AddComponent<StopProbe>();
  w.RunFor(0.2f);
  ps->gameObject().SetActive(false);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_EQ(probe->messages, 0);
  ps->gameObject().SetActive(true);  // plays on awake again, from the start
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_FLOAT_EQ(ps->time(), 0);
}

}  // namespace
