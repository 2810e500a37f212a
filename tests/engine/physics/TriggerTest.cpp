// Trigger enter, stay and exit: exact steps, disabling and destroying mid-overlap, who receives them.
#include "engine/core/TypeOf.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;

namespace physicstest {
namespace {

class TriggerTest : public PhysicsTest {
 protected:
  // A runner moving at 5 units/s along +z (0.1 per step) from z = 0 towards a gate spanning
  // z 4.55..5.55: its front (z + 0.5) enters at step 41, its back (z - 0.5) leaves at step 61.
  void SetUp() override {
    Ground();
    runner = CapsuleBody("runner", Vec3(0, 1, 0));
    runner->AddComponent<VelocityDriver>()->velocity = Vec3(0, 0, 5);
    gate = Box("gate", Vec3(0, 1, 5.05f), Vec3(2, 2, 1), true);
    Listen(runner);
    Listen(gate);
  }
  GameObject* runner = nullptr;
  GameObject* gate = nullptr;
};

std::vector<std::string> StaysOf(const std::string& who, const std::string& other, int from, int to) {
  std::vector<std::string> out;
  for (int s = from; s <= to; ++s) out.push_back(who + ":TriggerStay " + other + " @" + std::to_string(s));
  return out;
}

TEST_F(TriggerTest, EnterOnTheStepOfOverlapThenStayEveryStepThenOneExit) {
  StepFixed(70);
  EXPECT_EQ(Lines("runner:TriggerEnter"), std::vector<std::string>{"runner:TriggerEnter gate @41"});
  EXPECT_EQ(Lines("gate:TriggerEnter"), std::vector<std::string>{"gate:TriggerEnter runner @41"});
  EXPECT_EQ(Lines("runner:TriggerStay"), StaysOf("runner", "gate", 42, 60));
  EXPECT_EQ(Lines("gate:TriggerStay"), StaysOf("gate", "runner", 42, 60));
  EXPECT_EQ(Lines("runner:TriggerExit"), std::vector<std::string>{"runner:TriggerExit gate @61"});
  EXPECT_EQ(Lines("gate:TriggerExit"), std::vector<std::string>{"gate:TriggerExit runner @61"});
  // The zero-friction capsule kept its speed on the ground.
  EXPECT_NEAR(runner->transform().position().z, 7.0f, 1e-3f);
}

TEST_F(TriggerTest, DisablingTheTriggerMidOverlapGivesExitAtTheNextStep) {
  StepFixed(50);
  gate->GetComponent<BoxCollider>()->SetEnabled(false);
  StepFixed(5);
  EXPECT_EQ(Lines("runner:TriggerExit"), std::vector<std::string>{"runner:TriggerExit gate @51"});
  EXPECT_EQ(Lines("gate:TriggerExit"), std::vector<std::string>{"gate:TriggerExit runner @51"});
  EXPECT_EQ(Lines("TriggerStay gate").back(), "runner:TriggerStay gate @50");
  // Enabled again while still inside: a fresh enter.
  gate->GetComponent<BoxCollider>()->SetEnabled(true);
  StepFixed(1);
  EXPECT_EQ(Lines("runner:TriggerEnter").back(), "runner:TriggerEnter gate @56");
}

TEST_F(TriggerTest, DeactivatingTheTriggerObjectTellsOnlyTheOtherSide) {
  StepFixed(50);
  gate->SetActive(false);
  StepFixed(2);
  EXPECT_EQ(Lines("TriggerExit"), std::vector<std::string>{"runner:TriggerExit gate @51"});
}

TEST_F(TriggerTest, DestroyingTheTriggerMidOverlapEndsItAtTheNextStep) {
  StepFixed(50);
  w->Destroy(gate);
  StepFixed(3);
  EXPECT_EQ(Lines("runner:TriggerExit"), std::vector<std::string>{"runner:TriggerExit gate @51"});
  EXPECT_EQ(Lines("TriggerStay gate").back(), "runner:TriggerStay gate @50");
}

// Picks up what it touches, as the runner does with coins.
class Picker : public Component {
  ENGINE_COMPONENT(Picker, Component)
 public:
  void OnTriggerEnter(Collider* other) override { gameObject().world().Destroy(&other->gameObject()); }
};
ENGINE_DEFINE_COMPONENT(Picker)

TEST_F(TriggerTest, ATriggerDestroyedByItsEnterEndsAtTheEndOfThatFrameStillNamed) {
  runner->AddComponent<Picker>();  // after the log, so the log hears the enter first
  StepFixed(45);
  EXPECT_EQ(Lines("runner:Trigger"),
            (std::vector<std::string>{"runner:TriggerEnter gate @41", "runner:TriggerExit gate @41"}));
  // The gate was already doomed when its own side of the enter came up.
  EXPECT_TRUE(Lines("gate:").empty()) << ::testing::PrintToString(Lines("gate:"));
}

TEST_F(TriggerTest, TwoHalvesTouchedInOneStepAreTakenOnce) {
  // A second gate overlapping the first: both begin in the same step; the first one's call
  // destroys both, so the second never begins (and never ends).
  GameObject* twin = Box("twin", Vec3(0, 1, 5.05f), Vec3(2, 2, 1), true, gate);
  Listen(twin);
  runner->AddComponent<Picker>();
  StepFixed(45);
  EXPECT_EQ(Lines("runner:Trigger"),
            (std::vector<std::string>{"runner:TriggerEnter gate @41", "runner:TriggerExit gate @41"}));
  EXPECT_TRUE(Lines("twin").empty()) << ::testing::PrintToString(log);
}

TEST_F(TriggerTest, AChildColliderReportsToItsObjectAndToTheBodysObject) {
  // A trigger on a child of the runner ("razor") touches a static box; the runner's own capsule is
  // far from it. Both the child and the body's object hear about it, and so does the box.
  GameObject* razor = Box("razor", Vec3(0, 3, 0), Vec3(0.5f, 0.5f, 0.5f), true, runner);
  Listen(razor);
  GameObject* post = Box("post", Vec3(0, 3, 3), Vec3(1, 1, 1));
  Listen(post);
  StepFixed(40);
  EXPECT_EQ(Lines("TriggerEnter razor").size(), 1u) << ::testing::PrintToString(log);
  EXPECT_EQ(Lines("razor:TriggerEnter post").size(), 1u);
  EXPECT_EQ(Lines("runner:TriggerEnter post").size(), 1u);
  EXPECT_EQ(Lines("post:TriggerEnter razor").size(), 1u);
  // The razor rides on the body: it entered when the runner had moved 3 - 0.5 - 0.25 = 2.25.
  EXPECT_EQ(Lines("razor:TriggerEnter post")[0], "razor:TriggerEnter post @23");
}

// "@N" of a contact line.
int StepOf(const std::string& line) { return std::stoi(line.substr(line.rfind('@') + 1)); }

TEST_F(TriggerTest, TriggersRidingTwoBodiesMeetOnceAndStayOncePerStep) {
  // A kinematic cart with a trigger (and a solid seat above the runner's path) stands 10 further on;
  // the runner carries a small trigger of its own at its front. Each pair is met from both bodies'
  // sides, yet every call comes once per step.
  GameObject* cart = w.Make("cart");
  cart->transform().SetPosition(Vec3(0, 1, 15.05f));
  cart->AddComponent<Rigidbody>()->isKinematic = true;
  GameObject* sensor = Box("sensor", Vec3(0, 1, 15.05f), Vec3(2, 2, 1), true, cart);
  Box("seat", Vec3(0, 5, 15.05f), Vec3(1, 1, 1), false, cart);
  GameObject* blade = Box("blade", Vec3(0, 1, 0.45f), Vec3(0.2f, 0.2f, 0.2f), true, runner);
  Listen(sensor);
  Listen(blade);
  StepFixed(180);
  // The runner's object also hears its blade, so the capsule's pair is read on the sensor's side.
  EXPECT_EQ(Lines("sensor:TriggerEnter runner"), std::vector<std::string>{"sensor:TriggerEnter runner @141"});
  EXPECT_EQ(Lines("sensor:TriggerStay runner"), StaysOf("sensor", "runner", 142, 160));
  EXPECT_EQ(Lines("sensor:TriggerExit runner"), std::vector<std::string>{"sensor:TriggerExit runner @161"});
  for (const auto& [who, other] : {std::pair{"blade", "sensor"}, std::pair{"sensor", "blade"}}) {
    const std::string pair = std::string(who) + ":Trigger";
    auto enters = Lines(pair + "Enter " + other), exits = Lines(pair + "Exit " + other);
    ASSERT_EQ(enters.size(), 1u) << ::testing::PrintToString(log);
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(Lines(pair + "Stay " + other),
              StaysOf(who, other, StepOf(enters[0]) + 1, StepOf(exits[0]) - 1));
  }
}

TEST_F(TriggerTest, AKinematicBodyMeetsAStaticTrigger) {
  runner->GetComponent<Rigidbody>()->isKinematic = true;
  runner->GetComponent<VelocityDriver>()->SetEnabled(false);
  StepFixed(1);
  runner->transform().SetPosition(Vec3(0, 1, 5));
  StepFixed(1);
  EXPECT_EQ(Lines("runner:TriggerEnter"), std::vector<std::string>{"runner:TriggerEnter gate @2"});
  runner->transform().SetPosition(Vec3(0, 1, 20));
  StepFixed(1);
  EXPECT_EQ(Lines("runner:TriggerExit"), std::vector<std::string>{"runner:TriggerExit gate @3"});
}

TEST_F(TriggerTest, StaticCollidersNeverReportToEachOther) {
  GameObject* a = Box("a", Vec3(10, 0, 0), Vec3(1, 1, 1), true);
  GameObject* b = Box("b", Vec3(10, 0, 0.2f), Vec3(1, 1, 1));
  Listen(a);
  Listen(b);
  StepFixed(3);
  EXPECT_TRUE(Lines("a:").empty());
  EXPECT_TRUE(Lines("b:").empty());
}

}  // namespace
}  // namespace physicstest

namespace physicstest {
namespace {

TEST_F(TriggerTest, ATriggerScaledToNothingEndsItsContactsQuietly) {
  StepFixed(50);
  gate->transform().SetLocalScale(Vec3(0));
  StepFixed(5);
  EXPECT_EQ(Lines("runner:TriggerExit"), std::vector<std::string>{"runner:TriggerExit gate @51"});
  Vec3 p = runner->transform().position();
  EXPECT_TRUE(std::isfinite(p.x + p.y + p.z));
  EXPECT_NEAR(p.z, 5.5f, 1e-3f);
  // And a solid body scaled to nothing falls through what it stood on without harm.
  GameObject* crate = Box("crate", Vec3(1, 0.5f, 20), Vec3(1, 1, 1));
  crate->AddComponent<Rigidbody>();
  StepFixed(10);
  crate->transform().SetLocalScale(Vec3(0));
  StepFixed(20);
  Vec3 c = crate->transform().position();
  EXPECT_TRUE(std::isfinite(c.x + c.y + c.z));
}

}  // namespace
}  // namespace physicstest
