// Filled images: how much of the rectangle each method and origin covers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Image.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine::ui_test {
namespace {

// Half the absolute cross product of two edges, so winding does not matter and a triangle with two
// equal corners counts as 0.
float TriangleArea(Vec2 a, Vec2 b, Vec2 c) {
  return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
}

// Splits each quad along the diagonal from corner 0 to corner 2, which needs the four corners in
// order around the edge. Quads that overlap are counted twice, so a fill that drew a region twice
// would miss its expected share.
float Area(const UiMesh& mesh) {
  float a = 0;
  for (const UiQuad& q : mesh.quads) {
    a += TriangleArea(q.v[0].position, q.v[1].position, q.v[2].position);
    a += TriangleArea(q.v[0].position, q.v[2].position, q.v[3].position);
  }
  return a;
}

// Centre of mass of the filled area, relative to the rectangle's centre.
Vec2 Centroid(const UiMesh& mesh) {
  Vec2 sum(0);
  float total = 0;
  for (const UiQuad& q : mesh.quads) {
    // The same diagonal split as in Area, so both measures see identical triangles.
    for (auto [a, b, c] : {std::tuple{q.v[0], q.v[1], q.v[2]}, std::tuple{q.v[0], q.v[2], q.v[3]}}) {
      float w = TriangleArea(a.position, b.position, c.position);
      // A triangle's centre of mass is the mean of its corners. Weighting it by area lets large
      // pieces count for more, and collapsed ones for nothing.
      sum += (a.position + b.position + c.position) / 3.0f * w;
      total += w;
    }
  }
  // An empty mesh has no area to divide by, so it reports the rectangle's centre.
  return total > 0 ? sum / total : Vec2(0);
}

class ImageFillTest : public UiFixture {};

TEST_F(ImageFillTest, CoveredAreaAndSideFollowMethodOriginAndAmount) {
  Image* img = MakeImage("Bar", {0, 0}, {200, 200});  // local rect -100..100
  img->type = Image::Type::Filled;
  using M = Image::FillMethod;
  // In each row the share equals the amount. For the radial rows this relies on the square and on
  // sweeps that stop at multiples of 45 degrees: an eighth of a turn is a 100 x 100 right
  // triangle, 5000 of 40000. A sweep of 36 degrees would cover about 0.091, not 0.1.
  struct Case {
    const char* name;
    M method;
    int origin;
    bool clockwise;
    float amount;
    float areaShare;
    Vec2 side;  // sign of the filled part's centre in x and y (0: centred on that axis)
  } cases[] = {
      {"horizontal from the left", M::Horizontal, 0, true, 0.3f, 0.3f, {-1, 0}},
      {"horizontal from the right", M::Horizontal, 1, true, 0.3f, 0.3f, {1, 0}},
      {"vertical from the bottom", M::Vertical, 0, true, 0.25f, 0.25f, {0, -1}},
      {"vertical from the top", M::Vertical, 1, true, 0.25f, 0.25f, {0, 1}},
      {"radial 360 from the bottom, clockwise: the lower-left quarter",
       M::Radial360,
       0,
       true,
       0.25f,
       0.25f,
       {-1, -1}},
      {"radial 360 from the bottom, anticlockwise", M::Radial360, 0, false, 0.25f, 0.25f, {1, -1}},
      {"radial 360 from the top, clockwise", M::Radial360, 2, true, 0.25f, 0.25f, {1, 1}},
      {"radial 360, an eighth", M::Radial360, 0, true, 0.125f, 0.125f, {-1, -1}},
      {"radial 360, three quarters", M::Radial360, 1, true, 0.75f, 0.75f, {0, 0}},
      {"radial 180 from the bottom, half", M::Radial180, 0, true, 0.5f, 0.5f, {-1, 0}},
      {"radial 90 from the lower left, half", M::Radial90, 0, true, 0.5f, 0.5f, {0, 0}},
      {"empty", M::Radial360, 0, true, 0, 0, {0, 0}},
      {"full", M::Radial90, 3, false, 1, 1, {0, 0}},
  };
  for (const Case& c : cases) {
    // One image serves all the rows, so each row sets all four fill settings and inherits nothing
    // from the row before.
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->SetFillAmount(c.amount);
    // A new mesh for each row keeps the quads of earlier rows out of the measured area.
    UiMesh mesh;
    img->PopulateMesh(mesh);
    EXPECT_NEAR(Area(mesh) / (200 * 200), c.areaShare, 1e-4f) << c.name;
    Vec2 centre = Centroid(mesh);
    for (int axis = 0; axis < 2; ++axis) {
      // A zero side skips the axis, so a row with two zeros is checked by its area alone.
      if (c.side[axis] == 0) continue;
      // Multiplying by the sign lets one comparison serve both directions. The 0.3 fill from the
      // left spans -100..-40, so its centre is -70 and the product is 70.
      EXPECT_GT(centre[axis] * c.side[axis], 1.0f) << c.name << " axis " << axis;
    }
  }
  // The comma expression sets the amount first and then yields the value read back.
  EXPECT_EQ((img->SetFillAmount(3), img->fillAmount()), 1) << "clamped";
  EXPECT_EQ((img->SetFillAmount(-1), img->fillAmount()), 0);
}

TEST_F(ImageFillTest, FilledPartShowsTheMatchingPartOfTheSprite) {
  auto tex = std::make_shared<Texture>(100, 50);
  // In a 100 x 50 texture this rectangle spans 20..60 across and 10..30 up, which is 0.2..0.6 on
  // both uv axes.
  auto sprite = std::make_shared<engine::Sprite>(tex, engine::Rect{20, 10, 40, 20});
  Image* img = MakeImage("Bar", {0, 0}, {200, 100});
  img->SetSprite(sprite);
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->SetFillAmount(0.5f);
  UiMesh mesh;
  img->PopulateMesh(mesh);
  // Stops the test here if the count is wrong, because the checks below index the quad.
  ASSERT_EQ(mesh.quads.size(), 1u);
  EXPECT_EQ(mesh.quads[0].v[0].position, Vec2(-100, -50));
  EXPECT_EQ(mesh.quads[0].v[2].position, Vec2(0, 50));
  EXPECT_NEAR(mesh.quads[0].v[0].uv.x, 0.2f, 1e-6f);
  EXPECT_NEAR(mesh.quads[0].v[2].uv.x, 0.4f, 1e-6f) << "half of the sprite's 0.2..0.6";
  // A horizontal fill cuts only across, so v still reaches the sprite's full 0.6.
  EXPECT_NEAR(mesh.quads[0].v[2].uv.y, 0.6f, 1e-6f);
}

TEST_F(ImageFillTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
  auto sprite = engine::Sprite::Whole(std::make_shared<Texture>(200, 100));
  // The 200 x 100 sprite must shrink by half to fit the width of 100. That makes it 100 x 50,
  // centred with 25 units free above and below.
  Image* img = MakeImage("Logo", {0, 0}, {100, 100});
  img->SetSprite(sprite);
  img->preserveAspect = true;
  UiMesh mesh;
  img->PopulateMesh(mesh);
  EXPECT_EQ(mesh.quads[0].v[0].position, Vec2(-50, -25));
  EXPECT_EQ(mesh.quads[0].v[2].position, Vec2(50, 25));
}

}  // namespace
}  // namespace engine::ui_test
