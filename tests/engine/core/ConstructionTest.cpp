// Objects configured in code before they wake: AddComponent(init) and Instantiate(..., init).
#include <gtest/gtest.h>

#include "tests/engine/core/Tracer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using coretest::Quiet;
using coretest::Trace;
using coretest::Tracer;
using testing_support::TestWorld;
using Strings = std::vector<std::string>;

namespace {

// The trace is shared between tests, so it is cleared on both sides. TearDown runs while `w` is
// still alive, since a fixture's members die after it; whatever is recorded as the world goes down
// is dropped by the next SetUp.
class Construction : public ::testing::Test {
 protected:
  void SetUp() override { Trace().clear(); }
  void TearDown() override { Trace().clear(); }
  TestWorld w;
};

// The label proves the order: it is set inside init, so the trace can read "a:Awake" only if init
// ran before Awake. The callback works on `fresh` because `t` has no value until AddComponent
// returns.
TEST_F(Construction, InitRunsAttachedAndBeforeAwakeAndOnEnable) {
  GameObject* go = w.Make("a");
  Tracer* t = go->AddComponent<Tracer>([&](Tracer& fresh) {
    EXPECT_EQ(&fresh.gameObject(), go);  // already on its object
    EXPECT_EQ(go->GetComponent<Tracer>(), &fresh);
    fresh.label = "a";
    Trace().push_back("init");
  });
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Trace(), (Strings{"init", "a:Awake", "a:OnEnable"}));
}

// Init is not deferred along with the wake-up. It runs inside AddComponent even on an inactive
// object, while Awake and OnEnable wait for SetActive(true) and then come at once, with no frame
// stepped.
TEST_F(Construction, InitOnAnInactiveObjectRunsNowAndAwakeWaits) {
  GameObject* go = w.Make("a");
  go->SetActive(false);
  go->AddComponent<Tracer>([](Tracer& t) {
    t.label = "a";
    Trace().push_back("init");
  });
  EXPECT_EQ(Trace(), (Strings{"init"}));
  go->SetActive(true);
  EXPECT_EQ(Trace(), (Strings{"init", "a:Awake", "a:OnEnable"}));
}

struct InitCase {
  const char* name;
  std::function<void(TestWorld&, Tracer&)> init;
  bool returned;  // AddComponent hands the component back
  Strings trace;  // after one frame
};
// Lets gtest print a failing case by its name instead of dumping the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const InitCase& c) { return os << c.name; }

class InitEdits : public ::testing::TestWithParam<InitCase> {};

// This fixture has no SetUp, so the trace is cleared by hand. The inner block ends the world
// before the last clear, which keeps calls made during teardown out of the next test.
TEST_P(InitEdits, InitMayChangeTheObjectBeforeItWakes) {
  Trace().clear();
  {
    TestWorld w;
    GameObject* go = w.Make("a");
    Tracer* t = go->AddComponent<Tracer>([&](Tracer& fresh) {
      // Set before the case's own edit, so that whatever wakes later is recorded as "a".
      fresh.label = "a";
      GetParam().init(w, fresh);
    });
    EXPECT_EQ(t != nullptr, GetParam().returned);
    w.Step(1);
    EXPECT_EQ(Trace(), GetParam().trace);
  }
  Trace().clear();
}

// Disabling in init still leaves Awake and drops just OnEnable, while deactivating the object
// holds back both. In either case the component exists and is returned; a destroyed one comes back
// as null.
INSTANTIATE_TEST_SUITE_P(
    Table, InitEdits,
    ::testing::Values(
        InitCase{"Disables", [](TestWorld&, Tracer& t) { t.SetEnabled(false); }, true, {"a:Awake"}},
        // Destroyed before it woke: it never wakes, so it gets no OnDestroy either.
        InitCase{"DestroysIt", [](TestWorld& w, Tracer& t) { w->Destroy(&t); }, false, {}},
        InitCase{
            "DeactivatesItsObject", [](TestWorld&, Tracer& t) { t.gameObject().SetActive(false); }, true, {}},
        InitCase{"AddsASibling",
                 [](TestWorld&, Tracer& t) {
                   // This nested call finishes, waking "s", while the outer init is still running.
                   // So "s" wakes first although "a" was attached first.
                   t.gameObject().AddComponent<Tracer>([](Tracer& s) { s.label = "s"; });
                 },
                 true,
                 // Updates follow the order the components were added in; starts the order they woke in.
                 {"s:Awake", "s:OnEnable", "a:Awake", "a:OnEnable", "s:Start", "a:Start", "a:Update",
                  "s:Update", "a:LateUpdate", "s:LateUpdate"}}),
    [](const ::testing::TestParamInfo<InitCase>& info) { return std::string(info.param.name); });

// The template's tracers leave nothing in the trace because objects in the template scene do not
// wake. The expected trace therefore starts with "init".
TEST_F(Construction, InstantiateRunsInitOnTheWholeCopyBeforeAnythingWakes) {
  GameObject* tmpl = w->CreateGameObjectIn(w->templateScene(), "Row");
  tmpl->AddComponent<Tracer>([](Tracer& t) { t.label = "row"; });
  GameObject* icon = w->CreateGameObjectIn(w->templateScene(), "Icon");
  icon->transform().SetParent(&tmpl->transform(), false);
  icon->AddComponent<Tracer>([](Tracer& t) { t.label = "icon"; });
  // Points at a child of the template, to check that the copy's reference is moved to the copied
  // child and does not stay on the original.
  tmpl->AddComponent<Quiet>([icon](Quiet& q) { q.other = icon; });
  GameObject* list = w.Make("List");

  GameObject* copy = w->Instantiate(*tmpl, &list->transform(), [&](GameObject& row) {
    EXPECT_EQ(row.transform().parent(), &list->transform());
    // The new parent is active, so this shows that the copy itself is held inactive until init
    // returns.
    EXPECT_FALSE(row.activeInHierarchy());
    // Inner references already point into the copy.
    EXPECT_EQ(row.GetComponent<Quiet>()->other.get(), &row.transform().GetChild(0)->gameObject());
    row.GetComponent<Tracer>()->label = "row7";
    row.transform().GetChild(0)->gameObject().GetComponent<Tracer>()->label = "icon7";
    Trace().push_back("init");
  });
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->activeInHierarchy());
  // Parent before child, and each component gets Awake and OnEnable together before the next one
  // wakes.
  EXPECT_EQ(Trace(), (Strings{"init", "row7:Awake", "row7:OnEnable", "icon7:Awake", "icon7:OnEnable"}));
  EXPECT_EQ(tmpl->GetComponent<Tracer>()->label, "row");  // the template is untouched
}

TEST_F(Construction, InstantiateAtAPoseRunsInitAfterPlacing) {
  GameObject* tmpl = w->CreateGameObjectIn(w->templateScene(), "Piece");
  tmpl->AddComponent<Tracer>([](Tracer& t) { t.label = "piece"; });
  // Starts away from the expected pose, so the check below fails if init is skipped or runs before
  // placing.
  Vec3 placedAt{0, 0, 0};
  GameObject* copy = w->Instantiate(*tmpl, Vec3(1, 2, 3), Quat(1, 0, 0, 0), nullptr, [&](GameObject& piece) {
    placedAt = piece.transform().position();
    piece.GetComponent<Tracer>()->label = "piece3";
  });
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(placedAt, Vec3(1, 2, 3));
  EXPECT_EQ(Trace(), (Strings{"piece3:Awake", "piece3:OnEnable"}));
}

TEST_F(Construction, InstantiateWhoseInitDestroysTheCopyWakesNothing) {
  GameObject* tmpl = w->CreateGameObjectIn(w->templateScene(), "Row");
  tmpl->AddComponent<Tracer>([](Tracer& t) { t.label = "row"; });
  // A Ref rather than a raw pointer: it can still be asked about the copy after the copy has been
  // freed.
  Ref<GameObject> seen;
  GameObject* copy = w->Instantiate(*tmpl, nullptr, [&](GameObject& row) {
    seen = &row;
    w->Destroy(&row);
  });
  EXPECT_EQ(copy, nullptr);
  // Destruction is completed at the end of a frame, so one has to run before `seen` reads empty.
  // The trace stays empty even then, as an object that did not wake gets no OnDestroy.
  w.Step(1);
  EXPECT_FALSE(seen);
  EXPECT_TRUE(Trace().empty());
}

}  // namespace
