/*
 * Checks an axis-aligned box built from a centre and a full size, first for closed-surface tests
 * and then for growth.
 */
#include <gtest/gtest.h>

#include "engine/core/Bounds.h"

using namespace engine;

namespace {

TEST(Bounds, ContainsAndIntersectsIncludeTheSurface) {
  Bounds b(Vec3(1, 2, 3), Vec3(2, 4, 6));  // x 0..2, y 0..4, z 0..6
  EXPECT_EQ(b.min(), Vec3(0, 0, 0));
  EXPECT_EQ(b.max(), Vec3(2, 4, 6));
  struct Point {
    Vec3 p;
    bool inside;
  };
  for (const Point& c :
       {Point{Vec3(1, 2, 3), true}, Point{Vec3(0, 0, 0), true}, Point{Vec3(2, 4, 6), true},
        Point{Vec3(2.01f, 2, 3), false}, Point{Vec3(1, -0.01f, 3), false}, Point{Vec3(1, 2, 7), false}}) {
    EXPECT_EQ(b.Contains(c.p), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
  }
  // Centre 3 with size 2 spans x 2..4, so the boxes share one plane; moving the centre to 3.1
  // opens a gap of 0.1.
  EXPECT_TRUE(b.Intersects(Bounds(Vec3(3, 2, 3), Vec3(2, 1, 1))));  // touching at x = 2
  EXPECT_FALSE(b.Intersects(Bounds(Vec3(3.1f, 2, 3), Vec3(2, 1, 1))));
  EXPECT_TRUE(b.Intersects(Bounds(Vec3(1, 2, 3), Vec3(0.1f, 0.1f, 0.1f))));  // inside
}

TEST(Bounds, EncapsulateGrowsToTakeInPointsAndBoxes) {
  Bounds b(Vec3(0, 0, 0), Vec3(0, 0, 0));
  b.Encapsulate(Vec3(2, -1, 0));
  EXPECT_EQ(b.min(), Vec3(0, -1, 0));
  EXPECT_EQ(b.max(), Vec3(2, 0, 0));
  // The added box spans -1..1 in x and y and 4..6 in z, and the union takes the outer value per
  // axis.
  b.Encapsulate(Bounds(Vec3(0, 0, 5), Vec3(2, 2, 2)));
  EXPECT_EQ(b.min(), Vec3(-1, -1, 0));
  EXPECT_EQ(b.max(), Vec3(2, 1, 6));
  EXPECT_EQ(b.size(), Vec3(3, 2, 6));
}

}  // namespace
