// The autopilot's hands in the hand run, on a small level: pressed over the strands, lifted over the
// wristband, at the finish with everything cut and never knocked back.
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/InputSystem.h"
#include "game/autoplay/HandRunPilot.h"
#include "game/modes/handrun/HandPlayer.h"
#include "tests/game/handrun/HandRunFixture.h"

namespace {

class PilotHands : public engine::InputSource {
 public:
  void Poll(int, double, std::vector<engine::RawTouch>& out) override { pilot.Poll(out); }
  game::autoplay::HandRunPilot pilot;
};

class HandRunPilotPlay : public handruntest::HandRunFixture {};

TEST_F(HandRunPilotPlay, ShavesEveryStrandAndLiftsOverTheWristband) {
  WriteLevel(1, {.wallY = 6, .finishY = 9});
  Open();
  engine::InputSystem::Of(world->world())->AddSource(std::make_unique<PilotHands>());
  StartRun();
  bool everFell = false;
  StepUntil([&] {
    everFell = everFell || shaver().isFall;
    return shaver().isEnd;
  });
  EXPECT_TRUE(shaver().isEnd);
  EXPECT_FALSE(everFell) << "lifted in time";
  EXPECT_EQ(game->totalCount, 5);
}

}  // namespace
