// Catmull-Rom paths (the story walk) and the typewriter text tween.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Measures to the samples themselves, not to the lines between them, so callers must allow for the
// gap between two samples. With no samples it returns 1e9, which fails any sensible bound.
float DistanceToNearest(const std::vector<Vec3>& samples, const Vec3& p) {
  float best = 1e9f;
  for (const Vec3& s : samples) best = std::min(best, glm::length(s - p));
  return best;
}

TEST(CatmullRomPath, PassesThroughEveryPointAtConstantSpeed) {
  const std::vector<Vec3> pts{{0, 0, 0}, {0, 0, 2.5f}, {3, 0, 6}, {3, 1, 9}};
  CatmullRomPath path(pts, 10);
  for (int i = 0; i < 4; ++i) {
    // Evaluate takes a point index as its parameter, while PointAt takes a fraction of the length
    // from 0 to 1. FractionAtPoint converts from one to the other, so both routes must reach the
    // same point.
    EXPECT_NEAR(glm::length(path.Evaluate(static_cast<float>(i)) - pts[i]), 0, 1e-5f) << i;
    EXPECT_NEAR(glm::length(path.PointAt(path.FractionAtPoint(i)) - pts[i]), 0, 1e-4f) << i;
  }
  // The two ends are compared exactly, without a tolerance.
  EXPECT_EQ(path.PointAt(0), pts.front());
  EXPECT_EQ(path.PointAt(1), pts.back());
  // Equal fractions cover (nearly) equal distances.
  float step = path.length() / 50;
  for (int k = 0; k < 50; ++k) {
    // This is the straight line between two points, slightly shorter than the curve in a bend,
    // hence the 5 percent allowed.
    float d = glm::length(path.PointAt((k + 1) / 50.0f) - path.PointAt(k / 50.0f));
    EXPECT_NEAR(d, step, step * 0.05f) << k;
  }
  // Degenerate paths do not fail.
  EXPECT_EQ(CatmullRomPath({Vec3(1, 2, 3)}).PointAt(0.5f), Vec3(1, 2, 3));
  EXPECT_EQ(CatmullRomPath({}).length(), 0);
}

TEST(PathTween, StoryWalkGoesThroughItsThreePointsFacingWhereItGoes) {
  TestWorld w;
  Transform& runner = w.Make("runner")->transform();
  const Vec3 mainStart(1, 0, 2);
  const Vec3 startForward = math::Normalize(Vec3(1, 0, 1));
  const Vec3 mainEnd(6, 0, 3);
  runner.SetPosition(mainStart);
  runner.SetForward(startForward);
  // The first waypoint is the runner's own position, and the second lies 2.5 along its start
  // forward so that the curve leaves in that direction.
  std::vector<Vec3> waypoints{mainStart, mainStart + 2.5f * startForward, mainEnd};
  PathOptions options;
  options.resolution = 10;
  options.orientToPath = true;
  bool ended = false;
  tween::Path(runner, waypoints, 3.0f, options).SetEase(Ease::Linear).OnComplete([&] { ended = true; });
  std::vector<Vec3> samples{runner.position()};
  float worstFacing = 0;
  Vec3 firstForward(0);
  // 180 frames are the full 3 s of the walk.
  for (int f = 0; f < 180; ++f) {
    Vec3 before = runner.position();
    w.Step();
    Vec3 moved = runner.position() - before;
    samples.push_back(runner.position());
    ASSERT_GT(glm::length(moved), 1e-4f) << "stalled at frame " << f;  // the start is not counted twice
    // The facing is compared with the way covered in this frame, which needs a direction, so the
    // assertion above must come first. A frame's movement is a chord of the curve, so a few
    // degrees are tolerated.
    worstFacing = std::max(worstFacing, math::Angle(runner.forward(), moved));
    if (f == 0) firstForward = runner.forward();
  }
  EXPECT_TRUE(ended);
  EXPECT_EQ(runner.position(), mainEnd);
  // At constant speed the samples lie about one such step apart, so a point on the path must have
  // a sample closer than that.
  float stepLength = CatmullRomPath(waypoints, 10).length() / 180;
  for (const Vec3& p : waypoints) EXPECT_LT(DistanceToNearest(samples, p), stepLength) << p.x << "," << p.z;
  EXPECT_LT(worstFacing, 3.0f);
  EXPECT_NEAR(math::Angle(firstForward, startForward), 0, 3.0f);  // leaves along its start forward
}

TEST(PathTween, RelativeAndLocalPaths) {
  TestWorld w;
  GameObject* parent = w.Make("parent");
  parent->transform().SetPosition(Vec3(10, 0, 0));
  Transform& npc = w.Make("npc", parent)->transform();
  npc.SetLocalPosition(Vec3(1, 0, 0));
  // The points are offsets from the local start, so the end is (4, 0, 12) + (1, 0, 0) = (5, 0,
  // 12). The parent's 10 in x then makes 15 in the world.
  tween::LocalPath(npc, {Vec3(0, 0, 9), Vec3(4, 0, 12)}, 1.5f).SetRelative().SetEase(Ease::Linear);
  w.Step(90);
  EXPECT_NEAR(glm::length(npc.localPosition() - Vec3(5, 0, 12)), 0, 1e-4f);
  EXPECT_NEAR(glm::length(npc.position() - Vec3(15, 0, 12)), 0, 1e-4f);
}

TEST(TextTween, TypesWholeCharactersAndKeepsTagsWhole) {
  TestWorld w;
  std::vector<std::string> shown;
  const std::string text = "你好<color=#ff0000>世界</color>!";  // 5 characters, 2 tags
  bool done = false;
  // One character per frame: five characters in 5 / 60 s. The tags take no time.
  tween::Text([&](const std::string& s) { shown.push_back(s); }, text, 5 / 60.0f)
      .SetEase(Ease::Linear)
      .OnComplete([&] { done = true; });
  w.Step(5);
  EXPECT_TRUE(done);
  // A tag appears whole, together with the character before it: the opening one with the second
  // character, the closing one with the fourth.
  const std::vector<std::string> expected{"你", "你好<color=#ff0000>", "你好<color=#ff0000>世",
                                          "你好<color=#ff0000>世界</color>", text};
  EXPECT_EQ(shown, expected);
  // Without rich text the tag's characters are typed like any other.
  std::string plain;
  // The last argument turns rich text off, so three characters share three frames and the first
  // frame shows one of them.
  tween::Text([&](const std::string& s) { plain = s; }, "<b>", 3 / 60.0f, false).SetEase(Ease::Linear);
  w.Step();
  EXPECT_EQ(plain, "<");
  // A stray byte (text from a server) is one character; the valid one after it is not swallowed.
  std::vector<std::string> odd;
  // In UTF-8 0xC3 announces a two-byte character, but the bracket is no continuation byte. Taking
  // both as one character would show them together.
  tween::Text([&](const std::string& s) { odd.push_back(s); }, "\xc3(", 2 / 60.0f).SetEase(Ease::Linear);
  w.Step(2);
  EXPECT_EQ(odd, (std::vector<std::string>{"\xc3", "\xc3("}));
}

}  // namespace
