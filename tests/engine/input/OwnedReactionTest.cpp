// A component that reacts to fingers with a sequence: everything it started goes with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeOf.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

namespace engine {

/// On every finger down: a hop and a note a little later. Never unsubscribes or kills anything.
class Hopper : public Component {
  ENGINE_COMPONENT(Hopper, Component)
 public:
  std::vector<std::string>* log = nullptr;

  void Awake() override {
    InputSystem::Current()->onFingerDown.Connect(this, [this](const Finger& f) {
      log->push_back("down " + std::to_string(f.index));
      tween::NewSequence(this).Append(tween::LocalMoveY(transform(), 1, 0.1f)).AppendCallback([this] {
        log->push_back("landed at " + std::to_string(transform().localPosition().y));
      });
    });
  }
};
ENGINE_DEFINE_COMPONENT(Hopper)

namespace {

TEST(OwnedReaction, DestroyedMidSequenceNothingOfItRunsAgain) {
  testing_support::TestWorld w;
  std::vector<std::string> log;
  w->GetSystem<InputSystem>()->fingers().AddSource(std::make_unique<ScriptedInput>(
      *ScriptedInput::Parse("f2 down 0 1 1\nf30 down 1 1 1\nf40 down 2 1 1", "t")));
  Hopper* hopper = w.Make("Hopper")->AddComponent<Hopper>([&](Hopper& h) { h.log = &log; });
  w.Step(20);  // the first hop lands
  ASSERT_EQ(log.size(), 2u);
  w.Step(12);  // the second hop is under way
  w->Destroy(&hopper->gameObject());
  w.Step(30);  // its landing and a third finger pass with the hopper freed
  EXPECT_EQ(log, (std::vector<std::string>{"down 0", "landed at 1.000000", "down 1"}));
}

}  // namespace
}  // namespace engine
