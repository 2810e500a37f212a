// The autopilot at the daily sign-in: it claims through the panel's own button, waits while the reward
// flies, closes a panel that has nothing to claim, and lets the level start once no panel is up.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/InputSystem.h"
#include "game/autoplay/SignPilot.h"
#include "tests/game/retention/SignFixture.h"

namespace signpilottest {
namespace {

// The pilot's taps as the world's finger input; `busy` says what it answered last.
class PilotFingers : public engine::InputSource {
 public:
  PilotFingers(engine::World& world, game::autoplay::SignPilot& pilot, bool& busy)
      : world_(world), pilot_(pilot), busy_(busy) {}
  void Poll(int, double, std::vector<engine::RawTouch>& out) override { busy_ = pilot_.Poll(world_, out); }

 private:
  engine::World& world_;
  game::autoplay::SignPilot& pilot_;
  bool& busy_;
};

class SignPilotTest : public signtest::SignFixture {
 protected:
  void SetUp() override {
    SignFixture::SetUp();
    engine::InputSystem::Of(world.world())
        ->AddSource(std::make_unique<PilotFingers>(world.world(), pilot, busy));
  }
  game::autoplay::SignPilot pilot;
  bool busy = false;
};

TEST_F(SignPilotTest, ClaimsWaitsForTheFlightAndThenLetsThePlayGoOn) {
  SetNow(signtest::At(3, 12, 0));
  ASSERT_NE(Open(), nullptr);
  world.Step(10);
  EXPECT_TRUE(busy) << "reading the calendar";
  EXPECT_EQ(StoredDays(), -1);
  world.Step(20);
  EXPECT_EQ(pilot.Claims(), 1);
  EXPECT_EQ(StoredDays(), 1);
  world.RunFor(0.5f);
  EXPECT_TRUE(busy) << "the reward is flying";
  world.RunFor(1.0f);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_FALSE(busy);
  EXPECT_EQ(pilot.Closes(), 0);
}

TEST_F(SignPilotTest, ClosesAPanelWithNothingToClaim) {
  Claimed(1, signtest::At(3, 9, 0));
  SetNow(signtest::At(3, 12, 0));
  ASSERT_NE(Open(), nullptr);
  world.Step(30);
  EXPECT_EQ(pilot.Closes(), 1);
  EXPECT_EQ(pilot.Claims(), 0);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_FALSE(busy);
  EXPECT_EQ(StoredDays(), 1);
}

}  // namespace
}  // namespace signpilottest
