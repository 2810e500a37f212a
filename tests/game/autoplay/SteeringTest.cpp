// The autopilot's choice of line, as a table: what lies ahead and where the runner should head.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "game/autoplay/Steering.h"

namespace {

using game::autoplay::ChooseOffset;
using game::autoplay::ScoreOffset;
using game::autoplay::Sighting;
using game::autoplay::SightKind;
using game::autoplay::SteeringInput;

// A thing 0.8 deep, as the track's pickups are.
Sighting At(SightKind kind, float left, float right, float near, float units = 0) {
  // The far edge follows from the near one: near 8 gives far 8.8, while near -0.4 gives far 0.4, a
  // thing the runner is level with right now. Kills rows leave units at 0.
  return {.kind = kind, .left = left, .right = right, .near = near, .far = near + 0.8f, .units = units};
}

// One row: the sightings, the road's edges and the accepted answer, all as sideways offsets from
// the runner, who is at 0 with left negative. The name is free prose, since the name generator
// below makes it fit for gtest.
struct Case {
  std::string name;
  std::vector<Sighting> seen;
  float roadLeft, roadRight;
  // Both ends are included, so a row with 0 and 0 demands exactly 0.
  float min, max;  // where the chosen offset must lie
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class SteeringTable : public ::testing::TestWithParam<Case> {};

TEST_P(SteeringTable, ChoosesALineInRange) {
  const Case& c = GetParam();
  // Fields not set here, bodyRadius among them, keep the defaults of SteeringInput. The road
  // checks below read the radius back from the same object.
  SteeringInput in;
  in.seen = c.seen;
  in.roadLeft = c.roadLeft;
  in.roadRight = c.roadRight;
  float offset = ChooseOffset(in);
  EXPECT_GE(offset, c.min) << c.name;
  EXPECT_LE(offset, c.max) << c.name;
  // Whatever it picks stays on the road with the body inside it.
  EXPECT_GE(offset - in.bodyRadius, c.roadLeft) << c.name;
  EXPECT_LE(offset + in.bodyRadius, c.roadRight) << c.name;
}

// The same 7 units that TrackSightTest expects LookAhead to report for a door half.
const float kDoorUnits = 7;

INSTANTIATE_TEST_SUITE_P(
    Autopilot, SteeringTable,
    ::testing::Values(
        Case{"nothing ahead keeps the line", {}, -3, 3, 0, 0},
        Case{"removing half left, growing half right: left, clear of the right half",
             {At(SightKind::Removes, -3, 0, 8, kDoorUnits), At(SightKind::Grows, 0, 3, 8, kDoorUnits)},
             -3,
             3,
             -2.55f,
             -0.3f},
        Case{"growing half left, removing half right: right",
             {At(SightKind::Grows, -3, 0, 8, kDoorUnits), At(SightKind::Removes, 0, 3, 8, kDoorUnits)},
             -3,
             3,
             0.3f,
             2.55f},
        Case{"death area in the lane: leaves the lane", {At(SightKind::Kills, -0.6f, 0.6f, 6)}, -3, 3, -3, 3},
        Case{"fur heap in the lane: steps round it", {At(SightKind::Grows, -0.5f, 0.5f, 6, 2)}, -3, 3, -3, 3},
        Case{"a razor off to the right: goes for it",
             {At(SightKind::Removes, 1.8f, 2.2f, 10, 2)},
             -3,
             3,
             1.5f,
             2.5f},
        Case{"a razor half off the road: reached from the edge, no farther",
             {At(SightKind::Removes, 2.7f, 3.5f, 10, 2)},
             -3,
             3,
             2.4f,
             2.55f},
        Case{"a razor wholly off the road is not chased",
             {At(SightKind::Removes, 3.5f, 4, 10, 2)},
             -3,
             3,
             0,
             0},
        Case{"a cart behind a death area close by: does not cut through the death area",
             {At(SightKind::Kills, 0.4f, 3, 1.5f), At(SightKind::Removes, 1.5f, 2.5f, 12, 7)},
             -3,
             3,
             -3,
             0.1f},
        Case{"level with a row of heaps: holds its gap until past the row, though the next gap is "
             "elsewhere",
             {At(SightKind::Grows, -3, -0.8f, -0.4f, 2), At(SightKind::Grows, 0.8f, 3, -0.4f, 2),
              At(SightKind::Grows, -3, 0.9f, 4.6f, 2), At(SightKind::Grows, 2.5f, 3, 4.6f, 2)},
             -3,
             3,
             -0.35f,
             0.35f},
        Case{"the road narrows to the left: a growing thing on the left is passed on the right",
             {At(SightKind::Grows, -1.2f, 0.2f, 5, 2)},
             -1.5f,
             1.5f,
             0.5f,
             1.05f}),
    [](const ::testing::TestParamInfo<Case>& info) {
      // gtest takes only letters, digits and underscores here, so every other character turns into
      // an underscore. Two names that differ only in punctuation would clash.
      std::string name;
      // The cast matters because std::isalnum is undefined for negative values, which a plain char
      // can hold.
      for (char ch : info.param.name) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// The danger must lie outside the chosen line, not just the line move: check the body clears it.
TEST(Steering, ABodyLeavingALaneClearsTheDeathArea) {
  SteeringInput in;
  in.seen = {At(SightKind::Kills, -0.6f, 0.6f, 6)};
  float offset = ChooseOffset(in);
  // Either side will do, as long as the whole body is past the edge and not just its centre.
  EXPECT_TRUE(offset - in.bodyRadius >= 0.6f || offset + in.bodyRadius <= -0.6f) << offset;
  // Higher scores are better: holding the lane must cost over 100, while the chosen line may lose
  // less than 1.
  EXPECT_LT(ScoreOffset(in, 0), -100);
  EXPECT_GT(ScoreOffset(in, offset), -1);
}

// A nearer growing thing outweighs a removing one of the same size farther on in the same line.
TEST(Steering, NearerThingsCountMore) {
  // Both things share the same span and units, so only the distances 3 and 20 can tip the sign.
  // The second half swaps the distances to show that neither kind wins by itself.
  SteeringInput in;
  in.seen = {At(SightKind::Removes, -0.5f, 0.5f, 20, 2), At(SightKind::Grows, -0.5f, 0.5f, 3, 2)};
  EXPECT_LT(ScoreOffset(in, 0), 0);
  in.seen = {At(SightKind::Removes, -0.5f, 0.5f, 3, 2), At(SightKind::Grows, -0.5f, 0.5f, 20, 2)};
  EXPECT_GT(ScoreOffset(in, 0), 0);
}

}  // namespace
