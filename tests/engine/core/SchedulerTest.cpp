/*
 * Steps a private world frame by frame and checks when delayed calls and coroutine routines run,
 * and what ends them. The callbacks write a frame number or a count into locals of the test, which
 * are read between steps. With the default step, half a second takes 30 frames, and the expected
 * frame numbers rest on that.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "tests/engine/core/Tracer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using coretest::Quiet;
using testing_support::TestWorld;

namespace {

// The pointer is kept across the wait, so the int must outlive the routine.
Routine WaitThenMark(float seconds, int* frameSeen) {
  co_await WaitForSeconds(seconds);
  *frameSeen = Time::frameCount();
}

// Counts before it waits, so starting the routine already makes the count 1. The loop has no exit
// and ends only when something stops the routine.
Routine CountFrames(int* count) {
  while (true) {
    ++*count;
    co_await NextFrame();
  }
}

TEST(DelayedCalls, ZeroDelayStillWaitsForALaterFrame) {
  TestWorld w;
  Quiet* host = w.Make("h")->AddComponent<Quiet>();
  w.Step();
  // Zero stands for "not fired yet", since the first step already makes the frame count 1.
  int firedOn = 0;
  host->Invoke([&] { firedOn = Time::frameCount(); }, 0);
  EXPECT_EQ(firedOn, 0);
  w.Step();
  EXPECT_EQ(firedOn, 2);
}

TEST(DelayedCalls, FireOnTheFrameThatCrossesTheDelay) {
  for (float fps : {60.0f, 30.0f}) {
    TestWorld w;
    w->time().timeScale = 1;
    Quiet* host = w.Make("h")->AddComponent<Quiet>();
    int firedOn = 0;
    host->Invoke([&] { firedOn = Time::frameCount(); }, 0.5f);
    int frames = 0;
    // The limit of 100 ends the loop if the call never fires; the slower case needs 30 frames.
    while (!firedOn && frames < 100) {
      w->StepFrame(1.0f / fps);
      ++frames;
    }
    // The first frame whose time reaches 0.5 s: frame 30 at 60 fps, frame 15 at 30 fps.
    EXPECT_EQ(firedOn, static_cast<int>(fps / 2)) << fps << " fps";
  }
}

TEST(DelayedCalls, DieWithTheirOwnerButSurviveDeactivation) {
  TestWorld w;
  GameObject* go = w.Make("h");
  Quiet* host = go->AddComponent<Quiet>();
  int fired = 0;
  host->Invoke([&] { ++fired; }, 0.1f);
  go->SetActive(false);
  // 0.1 s is about 6 frames, so 10 steps are enough for the call to fire while its object is
  // inactive.
  w.Step(10);
  EXPECT_EQ(fired, 1);

  GameObject* go2 = w.Make("h2");
  go2->AddComponent<Quiet>()->Invoke([&] { ++fired; }, 0.1f);
  // Destroyed before a single step, so the call had no frame to fire in and the count stays at 1.
  w->Destroy(go2);
  w.Step(10);
  EXPECT_EQ(fired, 1);
}

TEST(DelayedCalls, RepeatingAndCancelByName) {
  TestWorld w;
  coretest::Tracer* t = w.Make("h")->AddComponent<coretest::Tracer>();
  t->label = "r";
  coretest::Trace().clear();
  t->InvokeRepeating("Ping", 0.1f, 0.1f);
  EXPECT_TRUE(t->IsInvoking("Ping"));
  // Pings fall due at 0.1, 0.2, 0.3, 0.4 and 0.5 s. Stopping at 0.55 s, midway between two of
  // them, keeps rounding from changing the count.
  w.RunFor(0.55f);
  auto pings = [] {
    int n = 0;
    // The exact match leaves out lifecycle entries such as "r:Start", which go to the same trace.
    for (auto& s : coretest::Trace()) n += s == "r:Ping";
    return n;
  };
  EXPECT_EQ(pings(), 5);
  t->CancelInvoke("Ping");
  EXPECT_FALSE(t->IsInvoking());
  w.RunFor(0.5f);
  EXPECT_EQ(pings(), 5);
  coretest::Trace().clear();
}

TEST(DelayedCalls, SameInstantRunsInSchedulingOrder) {
  TestWorld w;
  Quiet* host = w.Make("h")->AddComponent<Quiet>();
  std::string order;
  // The earlier "a" is scheduled between the two 0.2 s calls, so the result shows due time
  // deciding first and scheduling order breaking the tie.
  host->Invoke([&] { order += "b"; }, 0.2f);
  host->Invoke([&] { order += "a"; }, 0.1f);
  host->Invoke([&] { order += "c"; }, 0.2f);
  w.RunFor(0.3f);
  EXPECT_EQ(order, "abc");
}

TEST(Routines, WaitForSecondsUsesScaledTime) {
  TestWorld w;
  Quiet* host = w.Make("h")->AddComponent<Quiet>();
  int seen = 0;
  host->StartRoutine(WaitThenMark(0.5f, &seen));
  w.Step(10);
  w->time().timeScale = 0;  // a full-screen ad is open
  // These frames add no scaled time but still raise the frame count.
  w.Step(100);
  EXPECT_EQ(seen, 0);
  w->time().timeScale = 1;
  // 10 + 19 = 29 frames of scaled time, one short of the 30 that 0.5 s needs.
  w.Step(19);
  EXPECT_EQ(seen, 0);
  w.Step(1);
  // 10 running + 100 frozen + 20 running frames.
  EXPECT_EQ(seen, 130);
}

TEST(Routines, RunAtOnceUpToTheFirstWaitThenOncePerFrame) {
  TestWorld w;
  Quiet* host = w.Make("h")->AddComponent<Quiet>();
  int count = 0;
  host->StartRoutine(CountFrames(&count));
  EXPECT_EQ(count, 1);
  w.Step(5);
  EXPECT_EQ(count, 6);
}

TEST(Routines, StopWithDeactivationDestructionOrStop) {
  TestWorld w;
  GameObject* a = w.Make("a");
  GameObject* b = w.Make("b");
  GameObject* c = w.Make("c");
  int ca = 0, cb = 0, cc = 0;
  a->AddComponent<Quiet>()->StartRoutine(CountFrames(&ca));
  b->AddComponent<Quiet>()->StartRoutine(CountFrames(&cb));
  Quiet* hc = c->AddComponent<Quiet>();
  RoutineHandle h = hc->StartRoutine(CountFrames(&cc));
  a->SetActive(false);
  w->Destroy(b);
  hc->StopRoutine(h);
  w.Step(5);
  EXPECT_EQ(ca, 1);
  EXPECT_EQ(cb, 1);
  EXPECT_EQ(cc, 1);
  a->SetActive(true);  // reactivating does not bring a routine back
  w.Step(2);
  EXPECT_EQ(ca, 1);
  // A stopped routine has to leave the scheduler altogether, not just be skipped.
  EXPECT_EQ(w->scheduler().RoutineCount(), 0u);
}

Routine StopsItself(Quiet* self, int* steps) {
  ++*steps;
  co_await NextFrame();
  ++*steps;
  // The body is still running here, so its coroutine frame has to stay alive until the next
  // co_await suspends it.
  self->StopAllRoutines();
  co_await NextFrame();
  ++*steps;  // never reached
}

TEST(Routines, ARoutineCanStopItselfSafely) {
  TestWorld w;
  Quiet* host = w.Make("h")->AddComponent<Quiet>();
  int steps = 0;
  host->StartRoutine(StopsItself(host, &steps));
  w.Step(5);
  EXPECT_EQ(steps, 2);
}

TEST(Routines, WaitUntilChecksEachFrame) {
  TestWorld w;
  Quiet* host = w.Make("h")->AddComponent<Quiet>();
  bool ready = false;
  int doneOn = 0;
  // The pointers are passed as parameters because a coroutine copies those into its frame.
  // Captures would stay in the lambda object, a temporary that is gone after this statement.
  host->StartRoutine([](bool* r, int* d) -> Routine {
    auto isReady = WaitUntil([r] { return *r; });
    co_await isReady;
    *d = Time::frameCount();
  }(&ready, &doneOn));
  w.Step(3);
  EXPECT_EQ(doneOn, 0);
  ready = true;
  w.Step();
  EXPECT_EQ(doneOn, 4);
}

// Only a named predicate wait can be awaited (the compile.wait_until tests try the other form).
template <class W>
concept AwaitableAsTemporary = requires(W w) {
  // The move makes the operand an rvalue, so an operator that accepts only lvalues fails to match.
  std::move(w).operator co_await();
};
static_assert(!AwaitableAsTemporary<PredicateWait>);
// Shows that the operator exists for a named wait, so the assertion above cannot pass merely
// because it is missing.
static_assert(requires(PredicateWait & w) { w.operator co_await(); });

TEST(Routines, ANamedWaitWithCapturesIsAwaitedAgainAndFreedOnce) {
  TestWorld w;
  Quiet* host = w.Make("h")->AddComponent<Quiet>();
  auto flag = std::make_shared<int>(0);
  std::vector<int> resumedOn;
  host->StartRoutine([](std::shared_ptr<int> f, std::vector<int>* out) -> Routine {
    auto set = WaitUntil([f] { return *f > 0; });
    auto cleared = WaitWhile([f] { return *f > 0; });
    for (int round = 0; round < 2; ++round) {
      co_await set;
      out->push_back(Time::frameCount());
      co_await cleared;
      out->push_back(Time::frameCount());
    }
  }(flag, &resumedOn));
  // The flag flips after frames 2, 4, 6 and 8, and the routine notices on the next frame: 3, 5, 7
  // and 9. Both waits are used twice, so a predicate must still work after its first await.
  for (int value : {1, 0, 1, 0}) {
    w.Step(2);
    *flag = value;
  }
  w.Step(2);
  EXPECT_EQ(resumedOn, (std::vector<int>{3, 5, 7, 9}));
  EXPECT_EQ(flag.use_count(), 1) << "the finished routine let go of every capture";
}

}  // namespace
