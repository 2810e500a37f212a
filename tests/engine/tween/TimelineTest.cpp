// Frame timing of tweens and sequences: when things start, when callbacks run, how the game's
// timelines (coin flight, screen curtain) land on frames at 60 and 30 frames a second.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/Hook.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;
using tweentest::Hook;

namespace {

struct Rate {
  const char* name;
  float frame;
};
const Rate kRates[] = {{"60fps", 1.0f / 60.0f}, {"30fps", 1.0f / 30.0f}};

TEST(TweenTiming, IntervalThenCallbackRunsInTheFrameThatCrossesIt) {
  for (const Rate& rate : kRates) {
    SCOPED_TRACE(rate.name);
    TestWorld w;
    auto* starter = w.Make("s")->AddComponent<Hook>();
    int startFrame = -1, calledFrame = -1;
    starter->update = [&] {
      startFrame = Time::frameCount();
      tween::NewSequence(nullptr).AppendInterval(0.5f).AppendCallback(
          [&] { calledFrame = Time::frameCount(); });
    };
    for (int i = 0; i < 40 && calledFrame < 0; ++i) w->StepFrame(rate.frame);
    // The sequence counts its own frame: after n frames it has played n frame times.
    int frames = static_cast<int>(std::lround(0.5f / rate.frame));
    EXPECT_EQ(calledFrame - startFrame + 1, frames);
  }
}

TEST(TweenTiming, TweenStartedAfterTheTweenSlotBeginsOnTheNextFrame) {
  TestWorld w;
  auto* hook = w.Make("h")->AddComponent<Hook>();
  float late = 0, early = 0;
  auto linear = [](float& v) {
    return tween::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 10.0f / 60.0f)
        .SetEase(Ease::Linear);
  };
  hook->lateUpdate = [&] { linear(late); };
  hook->update = [&] { linear(early); };
  w.Step();
  EXPECT_NEAR(early, 0.1f, 1e-5f);  // started in an update: this frame counts
  EXPECT_EQ(late, 0);               // started in a late update: waits for the next tween slot
  w.Step();
  EXPECT_NEAR(late, 0.1f, 1e-5f);
  // From a delayed call (before the slot) the frame counts too.
  float delayed = 0;
  w->scheduler().Schedule(
      nullptr, [&] { linear(delayed); }, 0);
  w.Step();
  EXPECT_NEAR(delayed, 0.1f, 1e-5f);
  w.Step(9);
  EXPECT_FLOAT_EQ(delayed, 1.0f);
}

TEST(TweenTiming, TweenStartedByALaterSystemInTheTweenSlotBeginsOnTheNextFrame) {
  // Like any system added after the tween system that starts tweens in the same slot.
  struct Completions : WorldSystem {
    std::function<void()> once;
    void OnTweens() override {
      if (auto f = std::move(once)) f();
    }
  };
  TestWorld w;
  auto completions = std::make_shared<Completions>();
  w->AddSystem(completions);
  float v = 0;
  completions->once = [&] {
    tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 10.0f / 60.0f).SetEase(Ease::Linear);
  };
  w.Step();
  EXPECT_EQ(v, 0);
  w.Step();
  EXPECT_NEAR(v, 0.1f, 1e-5f);
}

TEST(TweenTiming, TweensRunAfterDelayedCallsAndRoutinesAndBeforeLateUpdates) {
  TestWorld w;
  std::vector<std::string> order;
  auto* hook = w.Make("h")->AddComponent<Hook>();
  struct Routines {
    static Routine Once(std::vector<std::string>& order) {
      co_await NextFrame();
      order.push_back("routine");
    }
  };
  hook->StartRoutine(Routines::Once(order));
  w->scheduler().Schedule(
      nullptr, [&] { order.push_back("delayed call"); }, 0);
  tween::NewSequence(nullptr).AppendInterval(1 / 60.0f).AppendCallback([&] { order.push_back("tween"); });
  hook->lateUpdate = [&] { order.push_back("late update"); };
  w.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"delayed call", "routine", "tween", "late update"}));
}

TEST(TweenTiming, CallbacksAtTheSameInstantRunInTheOrderAdded) {
  TestWorld w;
  std::vector<std::string> order;
  float x = 0;
  Sequence s = tween::NewSequence(nullptr);
  s.AppendCallback([&] { order.push_back("a"); })
      .AppendCallback([&] { order.push_back("b"); })
      .Append(tween::To<float>([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.2f).OnComplete([&] {
        order.push_back("tween");
      }))
      .InsertCallback(0.2f, [&] { order.push_back("c"); })
      .AppendCallback([&] { order.push_back("d"); })
      .PrependCallback([&] { order.push_back("first"); });
  w.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"first", "a", "b"}));
  // One long frame crosses 0.2 s: the tween ends, then the callbacks at 0.2 run in the order added.
  w->StepFrame(0.3f);
  EXPECT_EQ(order, (std::vector<std::string>{"first", "a", "b", "tween", "c", "d"}));
  EXPECT_FALSE(s.active());
}

TEST(TweenTiming, TweenStartedByACallbackBeginsAtTheCallbacksInstant) {
  // A chain of three 0.25 s sequences, each started by the previous one's callback, ends on the
  // frame that crosses 0.75 s at any frame rate: no frame is lost or gained per link.
  for (const Rate& rate : kRates) {
    SCOPED_TRACE(rate.name);
    TestWorld w;
    int endFrame = -1;
    std::function<void(int)> link = [&](int left) {
      tween::NewSequence(nullptr).AppendInterval(0.25f).AppendCallback([&, left] {
        if (left > 1) {
          link(left - 1);
        } else {
          endFrame = Time::frameCount();
        }
      });
    };
    int startFrame = -1;
    w->scheduler().Schedule(
        nullptr,
        [&] {
          startFrame = Time::frameCount();
          link(3);
        },
        0);
    for (int i = 0; i < 60 && endFrame < 0; ++i) w->StepFrame(rate.frame);
    EXPECT_EQ(endFrame - startFrame + 1, static_cast<int>(std::ceil(0.75f / rate.frame - 1e-3f)));
  }
}

TEST(TweenTiming, ZeroLengthTweensCompleteOnTheirFirstUpdate) {
  TestWorld w;
  float x = 0;
  int completes = 0;
  Tween t =
      tween::To<float>([&] { return x; }, [&](float v) { x = v; }, 5.0f, 0).OnComplete([&] { ++completes; });
  EXPECT_EQ(x, 0);        // nothing before the first update
  Time::SetTimeScale(0);  // even with time standing still
  w.Step();
  EXPECT_EQ(x, 5);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.active());
  Time::SetTimeScale(1);
  // An empty sequence and one with only callbacks complete at once as well.
  int calls = 0;
  tween::NewSequence(nullptr).AppendCallback([&] { ++calls; }).AppendInterval(0).AppendCallback([&] {
    ++calls;
  });
  w.Step();
  EXPECT_EQ(calls, 2);
}

TEST(TweenTiming, ScaledAndUnscaledTime) {
  TestWorld w;
  float scaled = 0, unscaled = 0;
  tween::To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  tween::To<float>([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUnscaled();
  Time::SetTimeScale(0);  // a full-screen ad is open
  w.Step(30);
  EXPECT_EQ(scaled, 0);
  EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
  Time::SetTimeScale(2);
  w.Step(15);
  EXPECT_NEAR(scaled, 0.5f, 1e-4f);
  EXPECT_NEAR(unscaled, 0.75f, 1e-4f);
}

// Coin flight: each coin its own sequence: wait d(i), move to the target in 0.5 s (in-sine), fade
// in 0.05 s, then report the arrival and destroy the coin. d(0) = 0.25 s, +0.05 s after each odd i.
TEST(TweenTiming, CoinFlightDepartsInPairsOnTheRightFrames) {
  struct Expect {
    const char* rate;
    float frame;
    std::vector<int> departures;  // frame (1 = the frame the flight starts) at which coin i leaves
    int lastArrival;
  };
  const Expect cases[] = {
      // 0.25, 0.25, 0.30, 0.30, 0.35, ... s × 60 frames a second.
      {"60fps", 1.0f / 60, {15, 15, 18, 18, 21, 21, 24, 24, 27, 27, 30, 30, 33, 33}, 66},
      // At 30 frames a second 0.25 s falls in frame 8 (0.267 s) and 0.35 s in frame 11 (0.367 s).
      {"30fps", 1.0f / 30, {8, 8, 9, 9, 11, 11, 12, 12, 14, 14, 15, 15, 17, 17}, 33},
  };
  for (const Expect& c : cases) {
    SCOPED_TRACE(c.rate);
    TestWorld w;
    GameObject* parent = w.Make("panel");
    std::vector<int> departed(14, -1), arrivedFrame;
    std::vector<int> listener;
    std::vector<Ref<GameObject>> coins;
    int counter = 0;
    float d = 0.25f;
    w->StepFrame(c.frame);  // frame 1 ends; the flight starts in frame 2's update (a delayed call)
    w->scheduler().Schedule(
        nullptr,
        [&] {
          for (int i = 0; i < 14; ++i) {
            GameObject* coin = w->CreateGameObject("coin", &parent->transform());
            coin->transform().SetLocalPosition(Vec3(float(i), 0, 0));
            coins.emplace_back(coin);
            auto alpha = std::make_shared<float>(1.0f);
            Sequence s = tween::NewSequence(nullptr);
            s.AppendInterval(d)
                .Append(tween::LocalMove(coin->transform(), Vec3(0, 100, 0), 0.5f)
                            .SetEase(Ease::InSine)
                            .OnStart([&departed, i] { departed[i] = Time::frameCount() - 1; }))
                .Append(tween::To<float>([alpha] { return *alpha; }, [alpha](float a) { *alpha = a; }, 0.0f,
                                         0.05f)
                            .SetTarget(coin))
                .AppendCallback([&, coin] {
                  listener.push_back(counter++);
                  arrivedFrame.push_back(Time::frameCount() - 1);
                  w->Destroy(coin);
                });
            if (i % 2 == 1) d += 0.05f;
          }
        },
        0);
    for (int i = 0; i < 120; ++i) w->StepFrame(c.frame);
    EXPECT_EQ(departed, c.departures);
    std::vector<int> expectedListener;
    for (int i = 0; i < 14; ++i) expectedListener.push_back(i);
    EXPECT_EQ(listener, expectedListener);
    ASSERT_EQ(arrivedFrame.size(), 14u);
    EXPECT_EQ(arrivedFrame.back(), c.lastArrival);
    for (auto& coin : coins) EXPECT_FALSE(coin);
  }
}

// Screen curtain: backdrop on, opening scales to 0 in 0.8 s, wait 0.02 s, "to loading"; then a
// second sequence: wait 0.02 s, open again in 0.8 s, "finish".
TEST(TweenTiming, CurtainCoversFromPointEightAndOpensAtAboutOnePointSixFour) {
  struct Expect {
    const char* rate;
    float frame;
    int coveredFrame, loadingFrame, openFrame;
  };
  const Expect cases[] = {
      // Covered at 0.80 s; "to loading" in the frame crossing 0.82 s; open in the frame crossing 1.64 s.
      {"60fps", 1.0f / 60, 48, 50, 99},  // 0.80 s, 0.833 s, 1.65 s
      {"30fps", 1.0f / 30, 24, 25, 50},  // 0.80 s, 0.833 s, 1.667 s
  };
  for (const Expect& c : cases) {
    SCOPED_TRACE(c.rate);
    TestWorld w;
    GameObject* mask = w.Make("mask");
    float backdrop = 0;
    bool shown = false;
    int coveredFrame = -1, loadingFrame = -1, finishFrame = -1;
    auto* starter = mask->AddComponent<Hook>();
    starter->update = [&] {
      shown = true;
      mask->transform().SetLocalScale(Vec3(1));
      tween::NewSequence(nullptr)
          .AppendCallback([&] { backdrop = 1; })
          .Append(tween::Scale(mask->transform(), Vec3(0), 0.8f).SetEase(Ease::Linear))
          .AppendInterval(0.02f)
          .AppendCallback([&] {
            loadingFrame = Time::frameCount();
            tween::NewSequence(nullptr)
                .AppendInterval(0.02f)
                .Append(tween::Scale(mask->transform(), Vec3(1), 0.8f).SetEase(Ease::Linear))
                .OnComplete([&] {
                  finishFrame = Time::frameCount();
                  backdrop = 0;
                  shown = false;
                });
          });
    };
    for (int f = 1; f <= 120; ++f) {
      w->StepFrame(c.frame);
      if (coveredFrame < 0 && mask->transform().localScale().x == 0) coveredFrame = f;
      if (f < c.coveredFrame) {
        EXPECT_GT(mask->transform().localScale().x, 0) << "frame " << f;
      }
      if (f >= c.coveredFrame && f <= c.loadingFrame) {
        EXPECT_EQ(mask->transform().localScale().x, 0) << "frame " << f;
      }
    }
    EXPECT_EQ(coveredFrame, c.coveredFrame);
    EXPECT_EQ(loadingFrame, c.loadingFrame);
    EXPECT_EQ(finishFrame, c.openFrame);
    EXPECT_FLOAT_EQ(mask->transform().localScale().x, 1);
    EXPECT_EQ(backdrop, 0);
    EXPECT_FALSE(shown);
  }
}

}  // namespace
