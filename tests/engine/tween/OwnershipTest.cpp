// Sequences started by a component belong to it: once it is destroyed, none of their callbacks runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/TypeOf.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;
using Strings = std::vector<std::string>;

namespace tweentest {

/// Starts a sequence whose `[this]` callbacks read the component, at 0.1 s (two at that instant),
/// 0.2 s and 0.3 s; `atFirst` runs inside the first one.
class Chimes final : public Component {
  ENGINE_COMPONENT(Chimes, Component)
 public:
  Strings* log = nullptr;
  std::string name = "chimes";
  bool useSetTarget = false;
  std::function<void(Chimes&)> atFirst;

  void Start() override {
    Sequence s = tween::NewSequence(useSetTarget ? nullptr : this);
    if (useSetTarget) s.SetTarget(this);
    s.AppendInterval(0.1f)
        .AppendCallback([this] {
          Note("0.1");
          if (atFirst) atFirst(*this);
        })
        .InsertCallback(0.1f, [this] { Note("0.1 joined"); })
        .Append(tween::LocalMoveX(transform(), 1, 0.1f))
        .AppendCallback([this] { Note("0.2"); })
        .AppendInterval(0.1f)
        .AppendCallback([this] { Note("0.3"); });
  }

 private:
  void Note(const std::string& at) { log->push_back(name + " " + at); }
};
ENGINE_DEFINE_COMPONENT(Chimes)

}  // namespace tweentest

namespace {

using tweentest::Chimes;

struct OwnerCase {
  const char* name;
  bool useSetTarget;
  // Destroys the component: from inside its first callback when set, otherwise at 0.15 s from outside.
  std::function<void(TestWorld&, Chimes&)> insideFirst;
  Strings log;
};
std::ostream& operator<<(std::ostream& os, const OwnerCase& c) { return os << c.name; }

class SequenceOwner : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(SequenceOwner, NothingRunsAfterTheOwnerIsDestroyed) {
  const OwnerCase& c = GetParam();
  TestWorld w;
  Strings log;
  GameObject* go = w.Make("Bell");
  Ref<Chimes> chimes = go->AddComponent<Chimes>([&](Chimes& ch) {
    ch.log = &log;
    ch.useSetTarget = c.useSetTarget;
    if (c.insideFirst) ch.atFirst = [&w, &c](Chimes& self) { c.insideFirst(w, self); };
  });
  // A neighbour's sequence is not affected.
  w.Make("Other")->AddComponent<Chimes>([&](Chimes& ch) {
    ch.log = &log;
    ch.name = "other";
  });
  if (c.insideFirst) {
    w.RunFor(0.5f);
  } else {
    w.RunFor(0.15f);
    w->Destroy(chimes.get());
    w.RunFor(0.35f);
  }
  EXPECT_FALSE(chimes);
  Strings mine;
  for (const auto& line : log) {
    if (line.rfind("chimes", 0) == 0) mine.push_back(line);
  }
  EXPECT_EQ(mine, c.log);
  EXPECT_EQ(std::count(log.begin(), log.end(), "other 0.3"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SequenceOwner,
    ::testing::Values(
        OwnerCase{"DestroyedOutside", false, nullptr, {"chimes 0.1", "chimes 0.1 joined"}},
        OwnerCase{"DestroyedOutsideWithSetTarget", true, nullptr, {"chimes 0.1", "chimes 0.1 joined"}},
        OwnerCase{"DestroysItselfInACallback",
                  false,
                  [](TestWorld& w, Chimes& self) { w->Destroy(&self); },
                  {"chimes 0.1"}},
        OwnerCase{"DestroysItsObjectInACallback",
                  false,
                  [](TestWorld& w, Chimes& self) { w->Destroy(&self.gameObject()); },
                  {"chimes 0.1"}},
        // Freed on the spot: the joined callback would read freed memory if it still ran.
        OwnerCase{"FreedAtOnceInACallback",
                  false,
                  [](TestWorld& w, Chimes& self) { w->DestroyImmediate(&self.gameObject()); },
                  {"chimes 0.1"}}),
    [](const ::testing::TestParamInfo<OwnerCase>& info) { return std::string(info.param.name); });

}  // namespace
