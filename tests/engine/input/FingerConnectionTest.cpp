// Finger events reach components through owned connections that end with their owner.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/TypeOf.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "tests/support/TestWorld.h"

namespace engine {

/// Logs the downs it hears; `onDown` runs inside the handler.
class FingerProbe : public Component {
  ENGINE_COMPONENT(FingerProbe, Component)
 public:
  std::string label;
  std::vector<std::string>* log = nullptr;
  std::function<void(FingerProbe&)> onDown;
  Connection connection;

  void Awake() override {
    connection = InputSystem::Current()->onFingerDown.Connect(this, [this](const Finger& f) {
      log->push_back(label + " " + std::to_string(f.index));
      if (onDown) onDown(*this);
    });
  }
};
ENGINE_DEFINE_COMPONENT(FingerProbe)

namespace {

using Strings = std::vector<std::string>;
using testing_support::TestWorld;

class FingerConnections : public ::testing::Test {
 protected:
  FingerInput& fingers() { return w->GetSystem<InputSystem>()->fingers(); }
  /// Two fingers go down in the next frame, a third in the one after.
  void Script() {
    int next = w->time().frameCount + 1;
    std::string text = "f" + std::to_string(next) + " down 0 1 1\nf" + std::to_string(next) +
                       " down 1 2 2\nf" + std::to_string(next + 1) + " down 2 3 3";
    fingers().AddSource(std::make_unique<ScriptedInput>(*ScriptedInput::Parse(text, "t")));
  }
  FingerProbe* Probe(const std::string& label, std::function<void(FingerProbe&)> onDown = {}) {
    return w.Make(label)->AddComponent<FingerProbe>([&](FingerProbe& p) {
      p.label = label;
      p.log = &log;
      p.onDown = std::move(onDown);
    });
  }
  TestWorld w;
  Strings log;
};

TEST_F(FingerConnections, DestroyedOwnerHearsNothingMore) {
  FingerProbe* gone = Probe("gone");
  Probe("kept");
  Connection c = gone->connection;
  w->Destroy(&gone->gameObject());
  EXPECT_FALSE(c.connected());  // at once, not only once the object is freed
  Script();
  w.Step(3);
  EXPECT_EQ(log, (Strings{"kept 0", "kept 1", "kept 2"}));
}

TEST_F(FingerConnections, OwnerDestroyedInsideItsHandlerHearsNoLaterEvent) {
  Probe("self", [this](FingerProbe& p) { w->Destroy(&p); });
  Probe("kept");
  Script();
  w.Step(3);
  EXPECT_EQ(log, (Strings{"self 0", "kept 0", "kept 1", "kept 2"}));
}

TEST_F(FingerConnections, OwnerFreedAtOnceInsideAHandlerIsSafe) {
  Ref<GameObject> victim = &Probe("victim")->gameObject();
  Probe("killer", [this, victim](FingerProbe&) {
    if (victim) w->DestroyImmediate(victim.get());
  });
  // The killer connected after the victim, so it frees the victim after the victim heard finger 0.
  Script();
  w.Step(3);
  EXPECT_EQ(log, (Strings{"victim 0", "killer 0", "killer 1", "killer 2"}));
}

TEST_F(FingerConnections, ConnectAndDisconnectInsideAHandler) {
  Connection second;
  Connection late;
  fingers().onFingerDown.Connect([&](const Finger& f) {
    log.push_back("first " + std::to_string(f.index));
    second.Disconnect();  // not called again, not even for this event
    if (!late.connected() && f.index == 0) {
      late = fingers().onFingerDown.Connect(
          [&](const Finger& g) { log.push_back("late " + std::to_string(g.index)); });
    }
  });
  second = fingers().onFingerDown.Connect(
      [&](const Finger& f) { log.push_back("second " + std::to_string(f.index)); });
  Script();
  w.Step(3);
  // The late connection joins from the next event sent.
  EXPECT_EQ(log, (Strings{"first 0", "first 1", "late 1", "first 2", "late 2"}));
}

}  // namespace
}  // namespace engine
