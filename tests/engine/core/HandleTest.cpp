/*
 * Checks how `Ref` handles behave when their target goes away, and when Destroy takes effect.
 * Destroy marks the target at once, so `alive()` turns false, but the object stays reachable until
 * the end of a frame, when its slot is freed and the handles read null. The later tests apply the
 * same end-of-frame rule to delayed destruction, to destruction requested from OnDestroy and to
 * the transform, which is refused.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/Tracer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using coretest::Quiet;
using coretest::Tracer;
using testing_support::TestWorld;

namespace {

// Only the object is destroyed; the component and transform handles must empty with it.
TEST(Handles, DestroyedObjectReadsEmptyAfterTheFrameEnds) {
  TestWorld w;
  GameObject* go = w.Make("a");
  Ref<GameObject> obj(go);
  Ref<Quiet> comp(go->AddComponent<Quiet>());
  Ref<Transform> tf(&go->transform());
  w->Destroy(go);
  // Still there until the end of the frame, but no longer alive.
  EXPECT_TRUE(obj);
  EXPECT_FALSE(obj.alive());
  w.Step();
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  EXPECT_FALSE(tf);
  EXPECT_EQ(obj.get(), nullptr);
  EXPECT_EQ(comp.get(), nullptr);
}

// The 50 new objects may land in the 50 freed slots. Every old handle is compared with every new
// id, and `id()` stays readable on a handle whose target is gone.
TEST(Handles, ReusedSlotIsNeverMistakenForTheOldObject) {
  TestWorld w;
  std::vector<Ref<GameObject>> old;
  for (int i = 0; i < 50; ++i) old.emplace_back(w.Make("old"));
  for (auto& r : old) w->Destroy(r.get());
  w.Step();
  std::vector<GameObject*> fresh;
  for (int i = 0; i < 50; ++i) fresh.push_back(w.Make("new"));
  for (auto& r : old) {
    EXPECT_FALSE(r);
    // A reused slot keeps the index but not the generation.
    for (GameObject* f : fresh) EXPECT_NE(r.id(), f->id());
  }
}

TEST(Handles, ReferencesHeldByComponentsSurviveTheTargetsDeath) {
  TestWorld w;
  GameObject* target = w.Make("target");
  Quiet* holder = w.Make("holder")->AddComponent<Quiet>();
  holder->other = target;
  w->Destroy(target);
  w.Step();
  EXPECT_FALSE(holder->other);
  EXPECT_EQ(holder->other.get(), nullptr);
}

// The live count is static and may not be zero on entry, so it is compared with its value before
// the world existed. The check inside the block shows that the count does move.
TEST(Handles, WorldTeardownFreesEverySlot) {
  std::size_t before = HandleTable::LiveCount();
  {
    TestWorld w;
    GameObject* root = w.Make("root");
    for (int i = 0; i < 20; ++i) w.Make("c", root)->AddComponent<Tracer>();
    w.Step(2);
    EXPECT_GT(HandleTable::LiveCount(), before);
  }
  EXPECT_EQ(HandleTable::LiveCount(), before);
  coretest::Trace().clear();
}

struct DestroyCase {
  const char* name;
  float delay;
  int framesAlive;  // frames after which it is still there
};

class DelayedDestroy : public ::testing::TestWithParam<DestroyCase> {};

// Steps to the last frame the object should survive, then one more. For 0.5 s, 29 frames make
// 0.483 s and the object stays; frame 30 reaches the delay.
TEST_P(DelayedDestroy, TakesEffectAtTheEndOfTheFrameThatReachesTheDelay) {
  TestWorld w;
  Ref<GameObject> go(w.Make("a"));
  w->Destroy(go.get(), GetParam().delay);
  w.Step(GetParam().framesAlive);
  EXPECT_TRUE(go) << "gone too early";
  w.Step();
  EXPECT_FALSE(go) << "still there a frame late";
}

// 60 fps: 0.5 s is reached on frame 30 counted from the frame after the call.
INSTANTIATE_TEST_SUITE_P(Table, DelayedDestroy,
                         ::testing::Values(DestroyCase{"Immediate", 0, 0},
                                           DestroyCase{"HalfSecond", 0.5f, 29},
                                           DestroyCase{"OneFrame", 1.0f / 60.0f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Destroy, OnDestroyMayDestroyMore) {
  coretest::Trace().clear();
  TestWorld w;
  GameObject* a = w.Make("a");
  GameObject* b = w.Make("b");
  Ref<GameObject> rb(b);
  Tracer* t = a->AddComponent<Tracer>();
  // Runs while the frame's destructions are being carried out. The single Step below must also
  // take `b`, so a request made at this point may not wait for another frame.
  t->hooks["OnDestroy"] = [&w, b](Tracer&) { w->Destroy(b); };
  w->Destroy(a);
  w.Step();
  EXPECT_FALSE(rb);
  coretest::Trace().clear();
}

// The request is refused with an error and the object stays whole, so `go` can still be used after
// the frame.
TEST(Destroy, TransformCannotBeDestroyedAlone) {
  TestWorld w;
  testing_support::LogCapture log;
  GameObject* go = w.Make("a");
  w->Destroy(&go->transform());
  w.Step();
  EXPECT_TRUE(log.HasError("transform cannot be destroyed"));
  EXPECT_EQ(go->transform().gameObject().name(), "a");
}

}  // namespace
