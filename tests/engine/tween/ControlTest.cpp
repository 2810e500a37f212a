// Kill, complete, pause and restart; tweens that outlive their targets; the owner's tween list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/TypeOf.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenList.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/Hook.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::LogCapture;
using testing_support::TestWorld;
using tweentest::Hook;

namespace tweentest {
// A component that keeps what it starts and kills it, newest first, when destroyed.
class Pulser final : public Component {
  ENGINE_COMPONENT(Pulser, Component)
 public:
  // Not owned, and null until the test sets it. The OnKill callbacks read it through this at kill
  // time, so it may be set after the component is added but must be valid before the first kill.
  std::vector<std::string>* log = nullptr;
  TweenList sequences;
  void Start() override {
    for (const char* name : {"first", "second", "third"}) {
      // The loops are endless and the sequences have a null target, so they stay in the list until
      // KillAll. name is captured by value because the loop variable is gone by the time OnKill
      // runs.
      sequences.Add(tween::NewSequence(nullptr)
                        .Append(tween::Scale(transform(), 1.2f, 1.0f))
                        .SetLoops(-1, LoopType::Yoyo)
                        .OnKill([this, name] { log->push_back(name); }));
    }
    // One that ends by itself is dropped from the list.
    sequences.Add(tween::NewSequence(nullptr).AppendInterval(0.1f));
  }
  // The kill callbacks use this, so they have to run while the component still exists. Leaving it
  // to the list's destructor would end the tweens without calling OnKill.
  void OnDestroy() override { sequences.KillAll(); }
};

ENGINE_DEFINE_COMPONENT(Pulser)
}  // namespace tweentest

namespace {

using tweentest::Pulser;

// A sequence that moves `t` to x = 1 in 0.5 s, then calls "end"; every callback is recorded.
Sequence Recorded(Transform& t, std::vector<std::string>& log) {
  // log is captured by reference and must outlive every callback. The linear ease makes x follow
  // elapsed time directly, so callers can work out the position at a given step.
  return tween::NewSequence(nullptr)
      .Append(tween::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&log] {
        log.push_back("move");
      }))
      .AppendCallback([&log] { log.push_back("end"); })
      .OnComplete([&log] { log.push_back("complete"); })
      .OnKill([&log] { log.push_back("kill"); });
}

TEST(TweenKill, WithoutCompletingStopsWhereItIsAndSkipsTheRest) {
  TestWorld w;
  Transform& t = w.Make("t")->transform();
  std::vector<std::string> log;
  Sequence s = Recorded(t, log);
  // A step is 1/60 s, so 15 steps are 0.25 s, half of the 0.5 s move, and x stands at 0.5.
  w.Step(15);
  s.Kill();
  EXPECT_FALSE(s.active());
  EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
  w.Step(60);
  EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
  EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
  s.Kill(true);  // stale: nothing happens
  s.Complete();
  EXPECT_EQ(log.size(), 1u);
}

TEST(TweenKill, WithCompletingJumpsToTheEndAndRunsTheCallbacksInOrder) {
  TestWorld w;
  Transform& t = w.Make("t")->transform();
  std::vector<std::string> log;
  Sequence s = Recorded(t, log);
  w.Step(15);
  // Completing plays out what is left in timeline order: the nested move's OnComplete, the
  // appended callback, the sequence's own OnComplete, and OnKill last.
  s.Kill(true);
  EXPECT_FLOAT_EQ(t.localPosition().x, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"move", "end", "complete", "kill"}));
  EXPECT_FALSE(s.active());
  // An endless loop completes at the end of its current round.
  Transform& u = w.Make("u")->transform();
  int completes = 0;
  Tween loop = tween::LocalMoveX(u, 2.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
  // 40 steps are about 0.67 s. The second round runs from 0.5 s to 1 s and goes back from 2 to 0,
  // so completing lands on 0 rather than 2.
  w.Step(40);  // in the second, backward round
  loop.Complete();
  EXPECT_FLOAT_EQ(u.localPosition().x, 0.0f);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(loop.active());
}

TEST(TweenKill, ByTargetKillsOnlyThatTargetsTweens) {
  TestWorld w;
  Transform& runner = w.Make("runner")->transform();
  Transform& other = w.Make("other")->transform();
  int completes = 0;
  tween::LocalMoveX(runner, 5, 1).OnComplete([&] { ++completes; });
  tween::Scale(runner, 2, 1).OnComplete([&] { ++completes; });
  Tween keep = tween::LocalMoveX(other, 5, 1);
  float bar = 0;
  // A tween built from a getter and a setter has no object of its own to go by; SetTarget ties it
  // to runner, which makes it the third one counted by the Kill below.
  tween::To<float>([&] { return bar; }, [&](float v) { bar = v; }, 1.0f, 1.0f).SetTarget(&runner);
  w.Step(6);
  EXPECT_TRUE(tween::IsTweening(&runner));
  EXPECT_EQ(tween::Kill(&runner), 3);
  EXPECT_FALSE(tween::IsTweening(&runner));
  EXPECT_TRUE(keep.active());
  // The 60 steps that follow would carry any surviving tween past its 1 s end, so an unchanged
  // position shows that the kill took effect at once.
  Vec3 frozen = runner.localPosition();
  w.Step(60);
  EXPECT_EQ(runner.localPosition(), frozen);
  EXPECT_EQ(completes, 0);
  EXPECT_FLOAT_EQ(other.localPosition().x, 5);
  // Complete by target: the bar's colour jumps to its end, with its callback.
  Color col{0, 0, 0, 1};
  bool done = false;
  tween::To<Color>([&] { return col; }, [&](Color c) { col = c; }, Color{1, 0, 0, 1}, 0.2f)
      .SetTarget(&other)
      .OnComplete([&] { done = true; });
  w.Step();
  EXPECT_EQ(tween::Complete(&other), 1);
  EXPECT_EQ(col, (Color{1, 0, 0, 1}));
  EXPECT_TRUE(done);
  EXPECT_EQ(tween::Kill(nullptr), 0);
}

TEST(TweenKill, AllOnAnObjectTakesItsComponentsTweensToo) {
  // A floating tip: its transform moves while its label fades; replacing it stops both.
  TestWorld w;
  GameObject* tip = w.Make("tip");
  auto* label = tip->AddComponent<Hook>();
  float alpha = 1;
  tween::LocalMoveY(tip->transform(), 40, 1);
  tween::To<float>([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 1.0f).SetTarget(label);
  tween::NewSequence(tip).AppendInterval(1);
  Tween other = tween::LocalMoveY(w.Make("other")->transform(), 40, 1);
  w.Step();
  // The three are tied to the object in different ways: the move through its transform, the fade
  // through its component, and the sequence through the object itself.
  EXPECT_EQ(tween::KillAllOn(*tip), 3);
  EXPECT_FALSE(tween::IsTweening(label));
  EXPECT_TRUE(other.active());
}

TEST(TweenControl, PauseResumeAndRestart) {
  TestWorld w;
  Transform& t = w.Make("t")->transform();
  int starts = 0, completes = 0;
  // Auto-kill has to be off, because the test restarts and seeks this tween after it has
  // completed; otherwise the handle would be stale by then.
  Tween tw = tween::LocalMoveX(t, 1.0f, 0.5f)
                 .SetEase(Ease::Linear)
                 .SetDelay(0.1f)
                 .SetAutoKill(false)
                 .OnStart([&] { ++starts; })
                 .OnComplete([&] { ++completes; });
  w.Step(12);  // 0.1 s delay + 0.1 s
  EXPECT_NEAR(t.localPosition().x, 0.2f, 1e-4f);
  tw.Pause();
  EXPECT_FALSE(tw.IsPlaying());
  w.Step(30);
  EXPECT_NEAR(t.localPosition().x, 0.2f, 1e-4f);
  tw.Play();
  // Paused steps do not count: 0.1 s of movement before the pause plus these 24 steps (0.4 s) make
  // exactly the 0.5 s duration.
  w.Step(24);
  EXPECT_FLOAT_EQ(t.localPosition().x, 1.0f);
  EXPECT_TRUE(tw.active());  // kept: auto-kill is off
  EXPECT_TRUE(tw.IsComplete());
  EXPECT_EQ(completes, 1);
  // Restart puts x back to 0 immediately, without waiting for a step. The next 5 steps (about 0.08
  // s) stay inside the 0.1 s delay, and 37 more reach 0.7 s, past the end at 0.6 s.
  tw.Restart();
  EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
  w.Step(5);  // waits its delay again
  EXPECT_EQ(t.localPosition().x, 0.0f);
  w.Step(37);
  EXPECT_FLOAT_EQ(t.localPosition().x, 1.0f);
  EXPECT_EQ(completes, 2);
  // OnStart fires once in the tween's life, while OnComplete fires again for the restarted run.
  EXPECT_EQ(starts, 1);
  // The time given includes the delay: 0.35 s minus 0.1 s is 0.25 s of movement, which puts x at
  // 0.5.
  tw.Goto(0.35f);
  EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-4f);
  EXPECT_FALSE(tw.IsPlaying());
  tw.Kill();
  EXPECT_FALSE(tw.active());
}

TEST(TweenControl, CallbacksMayKillCompleteOrRestartTheirOwnTween) {
  TestWorld w;
  Transform& t = w.Make("t")->transform();
  // Killed from its own callback (the barber's razor run ends early): nothing after it runs.
  std::vector<int> seen;
  Sequence s = tween::NewSequence(nullptr);
  s.AppendCallback([&] { seen.push_back(1); })
      .AppendCallback([&, s]() mutable {
        seen.push_back(2);
        s.Kill();
      })
      .AppendCallback([&] { seen.push_back(3); })
      .Append(tween::LocalMoveX(t, 1, 0.1f));
  // 10 steps are about 0.17 s, enough for the 0.1 s move to have finished had the sequence gone
  // on, so x staying at 0 is a real check.
  w.Step(10);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  EXPECT_EQ(t.localPosition().x, 0);
  // Completed from its own update: finishes after the update returns.
  Tween c;
  int completes = 0;
  // c is captured by reference and still empty while the chain is built; this works because
  // OnUpdate first runs in Step, after the assignment. A single step covers 1/60 of the move, so y
  // reaching 1 comes from Complete.
  c = tween::LocalMoveY(t, 1, 1).OnUpdate([&] { c.Complete(); }).OnComplete([&] { ++completes; });
  w.Step();
  EXPECT_FLOAT_EQ(t.localPosition().y, 1);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(c.active());
  // Restarted from its completion: plays again.
  int rounds = 0;
  Tween r;
  // Rounds one and two restart and the third lets it end. The 40 steps cover about 0.67 s against
  // 0.3 s of play, so an unwanted fourth round would show up in the count.
  r = tween::LocalMoveZ(t, 1, 0.1f).OnComplete([&] {
    if (++rounds < 3) r.Restart();
  });
  w.Step(40);
  EXPECT_EQ(rounds, 3);
}

TEST(TweenTarget, DestroyedTargetStopsTheTweenSilently) {
  // Run under AddressSanitizer: the callbacks reach into the coin's own component, which is freed.
  struct Payload {
    int arrivals = 0;
  };
  TestWorld w;
  GameObject* coin = w.Make("coin");
  auto* hook = coin->AddComponent<Hook>();
  auto payload = std::make_shared<Payload>();
  Payload* raw = payload.get();
  bool destroyed = false;
  // Moving payload in makes the hook's closure its only owner, so the reset really frees it. A
  // shared pointer in the tween callbacks would keep it alive and hide a late call.
  hook->onDestroy = [&, p = std::move(payload)]() mutable {
    destroyed = true;
    p.reset();  // the memory the callbacks point at goes with the component (they hold a raw pointer)
  };
  Transform* tf = &coin->transform();
  int calls = 0;
  Tween move = tween::LocalMove(*tf, Vec3(0, 10, 0), 1.0f)
                   .OnUpdate([tf, raw] { raw->arrivals += static_cast<int>(tf->localPosition().y); })
                   .OnComplete([raw] { ++raw->arrivals; })
                   .OnKill([raw, &calls] {
                     ++calls;
                     ++raw->arrivals;
                   });
  // The callback is due at 0.5 s, or 30 steps. The coin goes after 10, so the due time falls
  // within the later 60 steps and a surviving sequence would touch freed memory.
  Sequence seq = tween::NewSequence(nullptr)
                     .AppendInterval(0.5f)
                     .AppendCallback([raw] { ++raw->arrivals; })
                     .SetTarget(hook);
  w.Step(10);
  w->Destroy(coin);
  w.Step(60);  // the tweens see the object being destroyed, then freed
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(move.active());
  EXPECT_FALSE(seq.active());
  // Losing the target is not treated as a kill: OnKill stays silent here, unlike after an explicit
  // Kill.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(w->GetSystem<TweenSystem>()->ActiveCount(), 0u);
}

TEST(TweenTarget, NestedTweenOfADestroyedObjectGoesQuietAndTheSequencePlaysOn) {
  TestWorld w;
  GameObject* a = w.Make("a");
  Transform& b = w.Make("b")->transform();
  std::vector<std::string> log;
  // The sequence has no target of its own, so destroying a silences only the nested move; b's move
  // and the final callback keep their times.
  tween::NewSequence(nullptr)
      .Append(tween::LocalMoveX(a->transform(), 1, 0.5f).OnComplete([&] { log.push_back("a done"); }))
      .Join(tween::LocalMoveX(b, 1, 0.5f).OnComplete([&] { log.push_back("b done"); }))
      .AppendCallback([&] { log.push_back("end"); });
  w.Step(10);
  w->Destroy(a);
  w.Step(30);
  EXPECT_EQ(log, (std::vector<std::string>{"b done", "end"}));
  EXPECT_FLOAT_EQ(b.localPosition().x, 1);
}

TEST(TweenList, KillsTheOwnersSequencesNewestFirstWhenItIsDestroyed) {
  TestWorld w;
  std::vector<std::string> log;
  GameObject* go = w.Make("button");
  auto* p = go->AddComponent<Pulser>();
  p->log = &log;
  // 12 steps are 0.2 s, past the 0.1 s interval sequence that Start adds last, so the list holds
  // three entries instead of four.
  w.Step(12);
  EXPECT_EQ(p->sequences.size(), 3u);
  w->Destroy(go);
  w.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"third", "second", "first"}));
  EXPECT_EQ(w->GetSystem<TweenSystem>()->ActiveCount(), 0u);
}

TEST(TweenList, RemoveForgetsAndTheDestructorKillsSilently) {
  TestWorld w;
  int kills = 0;
  Sequence kept;
  {
    TweenList list;
    Sequence a = list.Add(tween::NewSequence(nullptr).AppendInterval(5).OnKill([&] { ++kills; }));
    kept = list.Add(tween::NewSequence(nullptr).AppendInterval(5));
    // Remove drops the entry without killing it, so kept outlives the list's scope, while a is
    // still listed and ends with the list. That leaves one active tween at the end.
    list.Remove(kept);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(a.active());
  }
  EXPECT_EQ(kills, 0);
  EXPECT_TRUE(kept.active());
  w.Step();
  EXPECT_EQ(w->GetSystem<TweenSystem>()->ActiveCount(), 1u);
}

TEST(TweenHandles, StaleHandlesAreInertAndNeverReachANewTween) {
  TestWorld w;
  float x = 0, y = 0;
  Tween old = tween::To<float>([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.1f);
  w.Step(10);
  EXPECT_FALSE(old.active());
  // Created right after old has ended, so a handle that only remembered a storage place could hit
  // this tween instead. The calls on old must leave it playing to its end.
  Tween fresh = tween::To<float>([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f);
  old.Kill();
  old.Pause();
  old.SetLoops(3).OnComplete([] { FAIL() << "stale handle reached a tween"; });
  EXPECT_TRUE(fresh.active());
  EXPECT_TRUE(fresh.IsPlaying());
  EXPECT_FALSE(Tween().active());
  Tween().Kill();  // null handles are fine too
  w.Step(60);
  EXPECT_FLOAT_EQ(y, 1.0f);
}

TEST(TweenErrors, BadUseIsReportedAndIgnored) {
  LogCapture logs;
  TestWorld w;
  Transform& t = w.Make("t")->transform();
  Sequence s = tween::NewSequence(nullptr).Append(tween::LocalMoveX(t, 1, 0.2f));
  w.Step();
  s.Append(tween::LocalMoveY(t, 1, 0.2f));  // too late: the sequence has started
  EXPECT_TRUE(logs.HasError("Sequence.Append: the sequence has already started"));
  // The refused append adds nothing: the duration stays 0.2 s instead of growing to 0.4 s.
  EXPECT_FLOAT_EQ(s.Duration(), 0.2f);

  Tween forever = tween::LocalMoveZ(t, 1, 0.1f).SetLoops(-1);
  Sequence holder = tween::NewSequence(nullptr).Append(forever);
  EXPECT_TRUE(logs.HasError("cannot loop forever"));
  // The endless loop is reported but still appended, counted as a single 0.1 s round, so the
  // sequence keeps a finite length.
  EXPECT_FLOAT_EQ(holder.Duration(), 0.1f);

  Tween running = tween::Scale(t, 2, 1);
  w.Step();
  tween::NewSequence(nullptr).Append(running);
  EXPECT_TRUE(logs.HasError("has already started playing"));
  tween::NewSequence(nullptr).Append(s);
  EXPECT_TRUE(logs.HasError("Sequence.Append"));

  // tween::Value takes no world argument, and here it resolves to bare even though w is still
  // alive with its system. The result is an inactive handle and a logged error.
  World bare;  // no systems installed
  Tween none = tween::Value(0.0f, 1.0f, 1.0f, [](float) {});
  EXPECT_FALSE(none.active());
  EXPECT_TRUE(logs.HasError("no TweenSystem"));
}

}  // namespace
