// The phone-shaped part of a window the game draws in, and mouse points mapped into it.
#include <gtest/gtest.h>

#include "engine/render/PlayArea.h"

namespace engine {
namespace {

TEST(PlayAreaTest, WideWindowsKeepAPhoneShapedMiddleAtFullHeight) {
  struct Case {
    glm::ivec2 window, origin, size;
  };
  for (Case c : {Case{{540, 960}, {0, 0}, {540, 960}}, Case{{1080, 1920}, {0, 0}, {1080, 1920}},
                 Case{{1080, 2340}, {0, 0}, {1080, 2340}},  // taller than a phone: all of it
                 Case{{960, 540}, {328, 0}, {304, 540}}, Case{{1920, 1080}, {656, 0}, {608, 1080}},
                 Case{{541, 960}, {0, 0}, {540, 960}}}) {
    SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
    PlayArea a = PhonePlayArea(c.window);
    EXPECT_EQ(a.origin, c.origin);
    EXPECT_EQ(a.size, c.size);
    EXPECT_LE(c.window.x - (a.origin.x * 2 + a.size.x), 1) << "centred (to the pixel)";
  }
}

TEST(PlayAreaTest, DrawablePointsBecomePlayAreaPointsAndBarsAreOutside) {
  PlayArea a = PhonePlayArea({1920, 1080});
  EXPECT_EQ(a.FromDrawable({656, 10}), Vec2(0, 10));
  EXPECT_EQ(a.FromDrawable({960, 540}), Vec2(304, 540)) << "the window's middle is the phone's middle";
  EXPECT_TRUE(a.Contains(a.FromDrawable({960, 540})));
  EXPECT_FALSE(a.Contains(a.FromDrawable({100, 540}))) << "left bar";
  EXPECT_FALSE(a.Contains(a.FromDrawable({1900, 540}))) << "right bar";
}

}  // namespace
}  // namespace engine
