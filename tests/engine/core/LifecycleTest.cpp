/*
 * Records the lifecycle calls of tracer components and compares them with exact sequences. A
 * scenario builds its objects in a fresh world, hooks let a callback change that world in the
 * middle of a pass, and the shared trace collects "label:Call" entries. A frame runs pending
 * starts, then fixed updates, updates and late updates, and finishes with destruction. Awake and
 * OnEnable lie outside that order: they come as soon as a component is active. The trace must be
 * cleared around each test because it outlives the worlds.
 */
#include <gtest/gtest.h>

#include "tests/engine/core/Tracer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using coretest::CallsOf;
using coretest::Trace;
using coretest::Tracer;
using testing_support::TestWorld;

namespace {

// Label and enabled state are set in init, before the component can wake. Set after AddComponent,
// the label would miss Awake on an active object, and a tracer meant to be disabled would already
// have had its OnEnable.
Tracer* AddTracer(GameObject* go, const std::string& label, bool enabled = true) {
  return go->AddComponent<Tracer>([&](Tracer& t) {
    t.label = label;
    t.SetEnabled(enabled);
  });
}

// `setup` runs before the first frame, yet calls it causes count too: on an active object, Awake
// and OnEnable are already in the trace when stepping begins.
struct Scenario {
  const char* name;
  std::function<void(TestWorld&)> setup;
  int frames;
  std::vector<std::string> expected;  // the whole trace, in order
};

std::ostream& operator<<(std::ostream& os, const Scenario& s) { return os << s.name; }

class Lifecycle : public ::testing::TestWithParam<Scenario> {};

// The comparison is made while the world is alive, so `expected` holds no teardown calls. Those
// come when the inner block ends and are cleared afterwards.
TEST_P(Lifecycle, CallsHappenInOrder) {
  Trace().clear();
  {
    TestWorld w;
    GetParam().setup(w);
    w.Step(GetParam().frames);
    EXPECT_EQ(Trace(), GetParam().expected);
  }
  Trace().clear();
}

// Frame 1 is 1/60 s, shorter than the 0.02 s fixed step, so the first fixed update comes in frame 2.
INSTANTIATE_TEST_SUITE_P(
    Table, Lifecycle,
    ::testing::Values(
        Scenario{"ActiveObject",
                 [](TestWorld& w) { AddTracer(w.Make("a"), "a"); },
                 2,
                 {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:LateUpdate", "a:FixedUpdate", "a:Update",
                  "a:LateUpdate"}},
        Scenario{"InactiveParentDefersEverything",
                 [](TestWorld& w) {
                   GameObject* parent = w.Make("p");
                   parent->SetActive(false);
                   AddTracer(w.Make("c", parent), "c");
                   // With "c" asleep under its inactive parent, "x" is the one active tracer, so
                   // the type search below returns it.
                   AddTracer(w.Make("x"), "x");
                   // Wake the child during the update of another component.
                   w->FindObjectOfType<Tracer>()->hooks["Update"] = [parent](Tracer&) {
                     // Wakes "c" on the spot, inside x's Update. "c" is started after the update
                     // pass, so it has no Update in this frame but does get LateUpdate, ahead of
                     // "x" because its tracer was added first.
                     parent->SetActive(true);
                   };
                 },
                 1,
                 {"x:Awake", "x:OnEnable", "x:Start", "x:Update", "c:Awake", "c:OnEnable", "c:Start",
                  "c:LateUpdate", "x:LateUpdate"}},
        Scenario{"DisabledComponentWaitsForEnable",
                 [](TestWorld& w) {
                   GameObject* go = w.Make("a");
                   // Added before "on", which is why its LateUpdate comes first even though it was
                   // enabled later.
                   Tracer* off = AddTracer(go, "off", false);
                   Tracer* on = AddTracer(go, "on");
                   on->hooks["Update"] = [off](Tracer&) { off->SetEnabled(true); };
                 },
                 1,
                 // "off" wakes disabled; enabling it mid-update gives OnEnable now and Start before the
                 // late updates.
                 {"off:Awake", "on:Awake", "on:OnEnable", "on:Start", "on:Update", "off:OnEnable",
                  "off:Start", "off:LateUpdate", "on:LateUpdate"}},
        Scenario{"DestroyDuringUpdateStopsFurtherCalls",
                 [](TestWorld& w) {
                   GameObject* victim = w.Make("v");
                   AddTracer(victim, "v");
                   Tracer* killer = AddTracer(w.Make("k"), "k");
                   // "v" has already had its Update when it is marked. It loses its LateUpdate,
                   // and OnDisable and OnDestroy follow at the end of the same frame.
                   killer->hooks["Update"] = [&w, victim](Tracer&) { w->Destroy(victim); };
                 },
                 1,
                 {"v:Awake", "v:OnEnable", "k:Awake", "k:OnEnable", "v:Start", "k:Start", "v:Update",
                  "k:Update", "k:LateUpdate", "v:OnDisable", "v:OnDestroy"}},
        Scenario{"InstantiateDuringStart",
                 [](TestWorld& w) {
                   GameObject* tmpl = w->CreateGameObjectIn(w->templateScene(), "tmpl");
                   // The copy takes this label over, as the Instantiate call below passes no init
                   // to change it.
                   AddTracer(tmpl, "clone");
                   Tracer* spawner = AddTracer(w.Make("s"), "s");
                   spawner->hooks["Start"] = [&w, tmpl](Tracer&) { w->Instantiate(*tmpl); };
                 },
                 1,
                 // The template never wakes; the copy wakes at once and starts in the same start pass.
                 {"s:Awake", "s:OnEnable", "s:Start", "clone:Awake", "clone:OnEnable", "clone:Start",
                  "s:Update", "clone:Update", "s:LateUpdate", "clone:LateUpdate"}},
        Scenario{
            "DeactivateAndReactivate",
            [](TestWorld& w) {
              GameObject* go = w.Make("a");
              Tracer* t = AddTracer(go, "a");
              t->hooks["Update"] = [go](Tracer& self) {
                // Both switches act immediately, so OnDisable and OnEnable are recorded inside
                // this Update and the component still takes part in the late pass.
                go->SetActive(false);
                go->SetActive(true);
                self.hooks.clear();
              };
            },
            1,
            // Awake and Start happen once only.
            {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:OnDisable", "a:OnEnable", "a:LateUpdate"}},
        // Edits made while an object goes inactive: what is added stays asleep, nothing is walked twice.
        Scenario{"AddComponentDuringOnDisable",
                 [](TestWorld& w) {
                   GameObject* go = w.Make("a");
                   Tracer* t = AddTracer(go, "a");
                   t->hooks["Update"] = [go](Tracer&) { go->SetActive(false); };
                   t->hooks["OnDisable"] = [go](Tracer&) {
                     // The object's component list grows while the walk that called OnDisable is
                     // still on it. The object is already inactive, so none of the new tracers
                     // wakes, and the second frame adds nothing to the trace.
                     for (int i = 0; i < 8; ++i) AddTracer(go, "late");
                   };
                 },
                 2,
                 {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "a:OnDisable"}},
        Scenario{"AddChildDuringOnDisable",
                 [](TestWorld& w) {
                   GameObject* p = w.Make("p");
                   AddTracer(p, "p")->hooks["Update"] = [p](Tracer&) { p->SetActive(false); };
                   GameObject* c = w.Make("c", p);
                   AddTracer(c, "c")->hooks["OnDisable"] = [&w, p, c](Tracer&) {
                     // Adds children to `p` while its subtree is being disabled, and the next line
                     // does the same one level down. "d" must still get its OnDisable exactly
                     // once, and no "late" entry may appear.
                     for (int i = 0; i < 8; ++i) AddTracer(w.Make("late", p), "late");
                     AddTracer(w.Make("grandchild", c), "late");
                   };
                   AddTracer(w.Make("d", p), "d");  // walked after c's edits
                 },
                 2,
                 {"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable", "d:Awake", "d:OnEnable", "p:Start", "c:Start",
                  "d:Start", "p:Update", "p:OnDisable", "c:OnDisable", "d:OnDisable"}},
        Scenario{"ReactivateDuringOnDisable",
                 [](TestWorld& w) {
                   GameObject* go = w.Make("a");
                   Tracer* a = AddTracer(go, "a");
                   AddTracer(go, "b");
                   a->hooks["Update"] = [go](Tracer&) { go->SetActive(false); };
                   // This SetActive(true) runs inside the SetActive(false) that is still walking
                   // the components. "a" has been disabled and gets OnEnable again; "b" has not
                   // been reached, so the outer walk must stop before it.
                   a->hooks["OnDisable"] = [go](Tracer&) { go->SetActive(true); };
                 },
                 1,
                 // The object is active again, so "b" keeps its OnEnable and no OnDisable comes late.
                 {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start", "b:Start", "a:Update", "a:OnDisable",
                  "a:OnEnable", "b:Update", "a:LateUpdate", "b:LateUpdate"}},
        Scenario{"DestroyParentTakesChildren",
                 [](TestWorld& w) {
                   GameObject* p = w.Make("p");
                   AddTracer(p, "p");
                   AddTracer(w.Make("c", p), "c");
                   // Comes before the first frame, so Start and Update are missing although a full
                   // frame runs. Destroying the parent is enough to take "c" along.
                   w->Destroy(p);
                 },
                 1,
                 // Marked objects get no more calls; the subtree is disabled, then destroyed parent first.
                 {"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable", "p:OnDisable", "c:OnDisable",
                  "p:OnDestroy", "c:OnDestroy"}}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST(LifecycleRules, ComponentAddedToInactiveObjectNeverWakesUntilActivated) {
  Trace().clear();
  TestWorld w;
  GameObject* go = w.Make("a");
  go->SetActive(false);
  AddTracer(go, "a");
  // Game time moves on while the object sleeps, which matters for the fixed step counted below.
  w.Step(3);
  EXPECT_TRUE(CallsOf("a").empty());
  EXPECT_TRUE(CallsOf("t").empty());
  go->SetActive(true);
  w.Step(1);
  // Three frames left 0.01 s in the fixed-step accumulator, so this frame runs one fixed step.
  EXPECT_EQ(CallsOf("a"),
            (std::vector<std::string>{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
  Trace().clear();
}

TEST(LifecycleRules, DestroyedComponentOnlyLeavesItsObject) {
  Trace().clear();
  TestWorld w;
  GameObject* go = w.Make("a");
  Tracer* doomed = AddTracer(go, "d");
  AddTracer(go, "k");
  w.Step(1);
  // Drops the first frame, so the lists below hold the second frame's calls alone. That frame
  // brings the time to 0.033 s, past the 0.02 s step, hence one FixedUpdate.
  Trace().clear();
  // `doomed` dangles after the next step, so its end is checked through a handle.
  Ref<Tracer> ref(doomed);
  w->Destroy(doomed);
  w.Step(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(CallsOf("d"), (std::vector<std::string>{"OnDisable", "OnDestroy"}));
  EXPECT_EQ(CallsOf("k"), (std::vector<std::string>{"FixedUpdate", "Update", "LateUpdate"}));
  EXPECT_EQ(go->GetComponents<Tracer>().size(), 1u);
  Trace().clear();
}

TEST(LifecycleRules, QuitReachesEveryAwakeComponent) {
  Trace().clear();
  TestWorld w;
  AddTracer(w.Make("a"), "a");
  GameObject* off = w.Make("off");
  off->SetActive(false);
  AddTracer(off, "never");
  // Takes effect without a frame: the quit call is the last entry as soon as this returns. The
  // sleeping tracer gets nothing because it has not had Awake.
  w->Quit();
  EXPECT_TRUE(w->isQuitting());
  EXPECT_EQ(CallsOf("a").back(), "OnApplicationQuit");
  EXPECT_TRUE(CallsOf("never").empty());
  Trace().clear();
}

TEST(FrameLoop, FixedStepsFollowScaledTime) {
  TestWorld w;
  int fixedSteps = 0;
  struct Counter : WorldSystem {
    int* n;
    explicit Counter(int* c) : n(c) {}
    // Called once per fixed step. The count goes through a pointer, so the test can read it while
    // the world holds the system.
    void OnFixedStep(float) override { ++*n; }
  };
  w->AddSystem(std::make_shared<Counter>(&fixedSteps));
  w.Step(60);  // one second at 60 fps
  // One second divided by 0.02 s gives 50 steps. With the time scale at 0, the next 30 frames add
  // none.
  EXPECT_EQ(fixedSteps, 50);
  w->time().timeScale = 0;
  w.Step(30);
  EXPECT_EQ(fixedSteps, 50);
  w->time().timeScale = 1;
  w->StepFrame(2.0f);  // a long stall is clamped to 0.333 s of game time
  // 0.333 s holds 16 whole steps of 0.02 s (0.32 s), and 50 + 16 = 66. The remainder is too short
  // for another step.
  EXPECT_EQ(fixedSteps, 66);
  EXPECT_NEAR(w->time().deltaTime, 0.333f, 1e-6);
}

}  // namespace
