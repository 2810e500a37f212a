/*
 * Turns a ShapeSpec into pixels in three steps: Check rejects bad sizes and shape names, LayersOf
 * builds a back-to-front list of signed distance functions with their colours, and Draw samples
 * that list at each pixel centre and blends the results. Shapes are combined by arithmetic on
 * distances: min joins two, max intersects them, and fabs(d) - t turns an outline into a band of
 * half-width t. The layer functions run after the code that built them has returned, so whatever
 * they use must be captured by value.
 */
#include "engine/ui/SpriteGenerator.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {

// Signed distances in pixels: negative inside.
float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }

// q is measured from the centre of the corner's arc. Past that centre the length term gives the
// distance; deeper inside it is zero and the min term supplies the negative depth. With half (10,
// 10) and r 4, a point 10 to the right of c has q (4, -6), so the result is 4 + 0 - 4 = 0, exactly
// on the edge.
float RoundedBox(Vec2 p, Vec2 c, Vec2 half, float r) {
  // A radius above the smaller half-extent would push the arc centres past the middle, so it is
  // capped there and the ends become half circles.
  r = std::min(r, std::min(half.x, half.y));
  Vec2 q = glm::abs(p - c) - half + Vec2(r);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A stroke with round ends, where r is half the stroke's width. h is the position of p projected
// onto a-b, clamped to 0..1 so that points beyond an end measure to that end.
float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
  Vec2 pa = p - a, ba = b - a;
  // The floor under the divisor keeps h finite when a equals b; the stroke is then a disc of
  // radius r.
  float h = math::Clamp01(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-6f));
  return glm::length(pa - ba * h) - r;
}

// Needs at least one point, and no two neighbouring points may be equal because the squared edge
// length is a divisor. The last point joins back to the first, and the points may run in either
// direction.
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    Vec2 b = w - e * math::Clamp01(glm::dot(w, e) / glm::dot(e, e));
    // Distances stay squared through the loop, so a single root at the end is enough.
    d = std::min(d, glm::dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    // Flips the sign for each edge that a sideways ray from p crosses, upward or downward. An odd
    // number of crossings leaves s at -1, which means inside.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// A ramp one pixel wide centred on the edge: d = -0.5 gives 1, d = 0 gives 0.5 and d = 0.5 gives
// 0. This is where the anti-aliasing comes from, so distances must be in pixels.
float Coverage(float d) { return math::Clamp01(0.5f - d); }

struct Layer {
  std::function<float(Vec2)> sdf;
  Color color;
};

// Colours here are not premultiplied by alpha, hence the division by outA. An opaque red at cover
// 0.5 over an empty pixel stays full red with alpha 0.5 and does not darken towards black.
Color Over(Color dst, Color src, float cover) {
  float a = src.a * cover;
  float outA = a + dst.a * (1 - a);
  // With nothing visible in either colour, the division in mix would be by zero.
  if (outA <= 0) return {0, 0, 0, 0};
  auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
}

Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Moves each channel the fraction k of the way to white: 0.5 with k = 0.6 becomes 0.8. Alpha is
// kept.
Color Lighter(Color c, float k) {
  return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

// A head-and-shoulders portrait on a round backdrop: skin `color`, outfit `color2`, hair `color3`,
// backdrop `color4`; a woman's hair falls behind the head to the shoulders. `border` adds a tick badge.
void BustLayers(const ShapeSpec& s, bool woman, std::vector<Layer>& L) {
  float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  Vec2 c(w * 0.5f, h * 0.5f);
  float m = std::min(w, h);
  // The margin of one pixel leaves room for the soft edge inside the image.
  float R = m * 0.5f - 1;
  auto disc = [=](Vec2 p) { return Circle(p, c, R); };
  // Clips a shape to the backdrop's disc. The clip applies even when color4 is transparent and the
  // disc itself is not drawn.
  auto inDisc = [=](std::function<float(Vec2)> f) { return [=](Vec2 p) { return std::max(f(p), disc(p)); }; };
  Vec2 head = c + Vec2(0, 0.1f) * m;
  float hr = 0.2f * m;
  if (s.color4.a > 0) L.push_back({disc, s.color4});
  if (woman) {
    // Added before the shoulders, neck and head so that they cover its middle.
    L.push_back({inDisc([=](Vec2 p) {
                   return RoundedBox(p, head - Vec2(0, 0.13f * m), Vec2(0.25f, 0.25f) * m, 0.16f * m);
                 }),
                 Darker(s.color3, 0.9f)});
  }
  // The box runs from 0.22m to 0.66m below the centre, past the bottom of a square image, and the
  // disc's clip gives the shoulders their round lower edge.
  L.push_back({inDisc([=](Vec2 p) {
                 return RoundedBox(p, c - Vec2(0, 0.44f * m), Vec2(0.38f, 0.22f) * m, 0.2f * m);
               }),
               s.color2});
  // Spans 0.04m to 0.24m below the centre, overlapping both the shoulders (top at 0.22m) and the
  // head (bottom at 0.1m), so no gap shows between them.
  L.push_back(
      {[=](Vec2 p) { return RoundedBox(p, c - Vec2(0, 0.14f * m), Vec2(0.07f, 0.1f) * m, 0.03f * m); },
       Darker(s.color, 0.85f)});
  L.push_back({[=](Vec2 p) { return Circle(p, head, hr); }, s.color});
  float capCut = woman ? 0.0f : 0.05f;
  // The cap is a circle slightly larger than the head and shifted up, cut flat from below. capCut
  // raises that cut by 0.05m for the man; the woman's hair comes down to the middle of the head.
  L.push_back({[=](Vec2 p) {
                 float cap = std::max(Circle(p, head + Vec2(0, 0.025f * m), hr + 0.02f * m),
                                      head.y + capCut * m - p.y);
                 // A fringe swept to one side.
                 float fringe = std::max(Circle(p, head + Vec2(-0.07f, 0.09f) * m, 0.12f * m),
                                         -Circle(p, head, hr + 0.03f * m));
                 return std::min(cap, std::max(fringe, head.y - p.y));
               },
               s.color3});
  Color ink{0.16f, 0.1f, 0.1f, 1};
  for (float x : {-0.075f, 0.075f})
    L.push_back({[=](Vec2 p) { return Circle(p, head + Vec2(x, -0.015f) * m, 0.027f * m); }, ink});
  // A thin ring of which only the part lower than 0.075m under the head's centre is kept, leaving
  // a smile.
  L.push_back({[=](Vec2 p) {
                 return std::max(std::fabs(Circle(p, head + Vec2(0, -0.02f) * m, 0.085f * m)) - 0.013f * m,
                                 p.y - (head.y - 0.075f * m));
               },
               Color{0.7f, 0.25f, 0.25f, 1}});
  // For a bust the border is only a switch: its size does not change the badge.
  if (s.border > 0) {
    Vec2 b = c + Vec2(0.3f, -0.3f) * m;
    float br = 0.17f * m, t = 0.035f * m;
    L.push_back({[=](Vec2 p) { return Circle(p, b, br); }, Color{1, 1, 1, 1}});
    // With m = 100 the white disc has radius 17 and this one 14, which leaves a white rim of 3
    // pixels.
    L.push_back({[=](Vec2 p) { return Circle(p, b, br - 0.03f * m); }, Color{0.21f, 0.76f, 0.29f, 1}});
    Vec2 a = b + Vec2(-0.08f, 0.0f) * m, k = b + Vec2(-0.02f, -0.06f) * m, e = b + Vec2(0.08f, 0.07f) * m;
    L.push_back(
        {[=](Vec2 p) { return std::min(Segment(p, a, k, t), Segment(p, k, e, t)); }, Color{1, 1, 1, 1}});
  }
}

// The props' tools, drawn in `color` with `color2` for handles and details.
bool ToolLayers(const ShapeSpec& s, std::vector<Layer>& L) {
  // Offsets and sizes are fractions of the shorter side m, measured from the centre, so a tool
  // keeps its proportions in an image that is not square. Later layers cover earlier ones.
  float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  Vec2 c(w * 0.5f, h * 0.5f);
  float m = std::min(w, h);
  Color shine = Lighter(s.color, 0.6f);
  const std::string& k = s.shape;
  if (k == "razor") {
    L.push_back({[=](Vec2 p) {
                   return Segment(p, c + Vec2(-0.08f, -0.4f) * m, c + Vec2(0.02f, 0.1f) * m, 0.065f * m);
                 },
                 s.color2});
    L.push_back(
        {[=](Vec2 p) { return RoundedBox(p, c + Vec2(0.03f, 0.24f) * m, Vec2(0.3f, 0.1f) * m, 0.05f * m); },
         s.color});
    L.push_back({[=](Vec2 p) {
                   return Segment(p, c + Vec2(-0.22f, 0.21f) * m, c + Vec2(0.28f, 0.21f) * m, 0.018f * m);
                 },
                 shine});
  } else if (k == "waxStrip") {
    L.push_back({[=](Vec2 p) { return RoundedBox(p, c, Vec2(0.42f, 0.2f) * m, 0.06f * m); }, s.color});
    for (float x : {-0.2f, 0.0f, 0.2f}) {
      L.push_back(
          {[=](Vec2 p) { return RoundedBox(p, c + Vec2(x, 0) * m, Vec2(0.025f, 0.14f) * m, 0.01f * m); },
           Darker(s.color, 0.8f)});
    }
    // The tab reaches 0.04m beyond the strip's right and top edges, so it reads as a corner to
    // pull.
    L.push_back(
        {[=](Vec2 p) { return RoundedBox(p, c + Vec2(0.36f, 0.14f) * m, Vec2(0.1f, 0.1f) * m, 0.03f * m); },
         s.color2});
  } else if (k == "tapeRoll") {
    Vec2 r = c + Vec2(-0.08f, 0.06f) * m;
    // The loose end is added first so that the roll hides where it starts.
    L.push_back({[=](Vec2 p) {
                   return RoundedBox(p, c + Vec2(0.16f, -0.24f) * m, Vec2(0.26f, 0.06f) * m, 0.02f * m);
                 },
                 s.color2});
    // A band of half-width 0.12m around radius 0.24m: the roll runs from 0.12m to 0.36m and its
    // hole stays transparent.
    L.push_back({[=](Vec2 p) { return std::fabs(Circle(p, r, 0.24f * m)) - 0.12f * m; }, s.color});
    L.push_back({[=](Vec2 p) { return std::fabs(Circle(p, r, 0.18f * m)) - 0.015f * m; }, shine});
  } else if (k == "clipper") {
    L.push_back(
        {[=](Vec2 p) { return RoundedBox(p, c + Vec2(0, -0.1f) * m, Vec2(0.17f, 0.32f) * m, 0.14f * m); },
         s.color});
    L.push_back(
        {[=](Vec2 p) { return RoundedBox(p, c + Vec2(0, 0.27f) * m, Vec2(0.22f, 0.07f) * m, 0.02f * m); },
         s.color2});
    // Seven teeth from -0.18m to 0.18m. Each is 0.036m wide on a step of 0.06m, so the gaps are
    // 0.024m: at m = 100, teeth of 3.6 pixels and gaps of 2.4.
    for (int i = -3; i <= 3; ++i) {
      float x = 0.06f * static_cast<float>(i);
      L.push_back(
          {[=](Vec2 p) { return RoundedBox(p, c + Vec2(x, 0.37f) * m, Vec2(0.018f, 0.05f) * m, 0.008f * m); },
           s.color2});
    }
    L.push_back({[=](Vec2 p) { return Circle(p, c + Vec2(0, -0.05f) * m, 0.05f * m); }, shine});
  } else if (k == "tweezers") {
    Vec2 top = c + Vec2(0, 0.4f) * m;
    // Both arms start at the same top point and spread downwards; the disc added afterwards covers
    // the joint.
    for (float x : {-0.14f, 0.14f}) {
      L.push_back({[=](Vec2 p) { return Segment(p, top, c + Vec2(x, -0.4f) * m, 0.05f * m); }, s.color});
    }
    L.push_back({[=](Vec2 p) { return Circle(p, top, 0.08f * m); }, s.color2});
  } else if (k == "shaver") {
    L.push_back(
        {[=](Vec2 p) { return RoundedBox(p, c + Vec2(0, -0.16f) * m, Vec2(0.15f, 0.28f) * m, 0.13f * m); },
         s.color});
    L.push_back(
        {[=](Vec2 p) { return RoundedBox(p, c + Vec2(0, 0.24f) * m, Vec2(0.38f, 0.14f) * m, 0.12f * m); },
         s.color2});
    for (float x : {-0.22f, 0.0f, 0.22f}) {
      L.push_back(
          {[=](Vec2 p) { return std::fabs(Circle(p, c + Vec2(x, 0.24f) * m, 0.075f * m)) - 0.02f * m; },
           shine});
    }
  } else {
    // No layer has been added at this point, and the caller passes the result on as `known`.
    return false;
  }
  return true;
}

// The layers of a shape, back to front, in a w × h pixel box (origin lower left).
std::vector<Layer> LayersOf(const ShapeSpec& s, bool& known) {
  float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  Vec2 c(w * 0.5f, h * 0.5f);
  // One pixel smaller on each side than the image, so that soft edges are not cut off.
  Vec2 half = c - Vec2(1);
  float m = std::min(w, h);
  std::vector<Layer> L;
  known = true;
  // The outline grows inwards: the full shape is drawn in color2, then the fill is drawn on top,
  // shrunk by the border's width. The outer size stays the same, and a translucent fill lets
  // color2 show through.
  auto withBorder = [&](std::function<float(Vec2)> f, Color fill) {
    if (s.border > 0) {
      L.push_back({f, s.color2});
      // Adding a constant to a signed distance moves the edge inwards by that many pixels. f is
      // copied because the function outlives this call.
      L.push_back({[f, b = s.border](Vec2 p) { return f(p) + b; }, fill});
    } else {
      L.push_back({f, fill});
    }
  };
  const std::string& k = s.shape;
  if (k == "rect") {
    // Uses the full half-size c, not `half`: the outermost pixel centres then lie 0.5 inside the
    // edge and get full coverage, so the rectangle fills the image.
    withBorder([=](Vec2 p) { return RoundedBox(p, c, c, 0); }, s.color);
  } else if (k == "roundedRect" || k == "panel") {
    // A radius of zero or less means the default, so square corners need the shape "rect".
    float r = s.radius > 0 ? s.radius : m * 0.2f;
    withBorder([=](Vec2 p) { return RoundedBox(p, c, half, r); }, s.color);
  } else if (k == "button") {
    // A raised button: a darker base showing below the face, and a light band on top.
    float r = s.radius > 0 ? s.radius : m * 0.3f;
    float lip = std::max(2.0f, h * 0.08f);
    L.push_back({[=](Vec2 p) { return RoundedBox(p, c, half, r); }, Darker(s.color, 0.7f)});
    // Moving the centre up by half the lip and shrinking the half-height by the same amount keeps
    // the top edge in place and lifts the bottom one by a whole lip. At height 72 the lip is 5.76
    // pixels.
    L.push_back(
        {[=](Vec2 p) { return RoundedBox(p, c + Vec2(0, lip * 0.5f), half - Vec2(0, lip * 0.5f), r); },
         s.color});
    // The face inset by 4 pixels, kept only above 12% of the height over the middle; at height 72
    // that is y > 44.64.
    L.push_back({[=](Vec2 p) {
                   return std::max(
                       RoundedBox(p, c + Vec2(0, lip * 0.5f), half - Vec2(4, lip * 0.5f + 4), r * 0.8f),
                       c.y + h * 0.12f - p.y);
                 },
                 Color{1, 1, 1, 0.25f}});
  } else if (k == "circle") {
    withBorder([=](Vec2 p) { return Circle(p, c, m * 0.5f - 1); }, s.color);
  } else if (k == "ring") {
    float t = s.thickness;
    // The centre line is pulled in by half the thickness so that the outer edge stays at m/2 - 1.
    // For m = 64 and t = 8 the ring covers radii 23 to 31.
    L.push_back(
        {[=](Vec2 p) { return std::fabs(Circle(p, c, m * 0.5f - 1 - t * 0.5f)) - t * 0.5f; }, s.color});
  } else if (k == "coin") {
    float r = m * 0.5f - 1;
    L.push_back({[=](Vec2 p) { return Circle(p, c, r); }, s.color2});
    L.push_back({[=](Vec2 p) { return Circle(p, c, r * 0.82f); }, s.color});
    L.push_back(
        {[=](Vec2 p) { return std::fabs(Circle(p, c, r * 0.62f)) - r * 0.05f; }, Darker(s.color, 0.85f)});
    L.push_back(
        {[=](Vec2 p) { return Segment(p, c - Vec2(0, r * 0.32f), c + Vec2(0, r * 0.32f), r * 0.09f); },
         s.color2});
    L.push_back({[=](Vec2 p) { return Circle(p, c + Vec2(-r * 0.35f, r * 0.35f), r * 0.12f); },
                 Lighter(s.color, 0.6f)});
  } else if (k == "bar") {
    // A radius of half the height makes both ends half circles; in a bar taller than wide,
    // RoundedBox reduces it.
    float r = h * 0.5f - 1;
    withBorder([=](Vec2 p) { return RoundedBox(p, c, half, r); }, s.color);
  } else if (k == "star") {
    std::vector<Vec2> pts;
    // Ten points, 36 degrees apart, starting straight up. Even ones are tips and odd ones notches:
    // for m = 64 the radii are 31 and 11.8.
    for (int i = 0; i < 10; ++i) {
      float a = (90.0f + 36.0f * static_cast<float>(i)) * math::kDeg2Rad;
      float r = (i % 2 == 0 ? 0.5f : 0.2f) * m - 1;
      pts.push_back(c + Vec2(std::cos(a), std::sin(a)) * r);
    }
    withBorder([=](Vec2 p) { return Polygon(p, pts); }, s.color);
  } else if (k == "check") {
    // Segment takes a radius, so the stroke's thickness is halved.
    float t = s.thickness * 0.5f;
    Vec2 a = c + Vec2(-0.32f, 0.02f) * m, b = c + Vec2(-0.08f, -0.24f) * m, e = c + Vec2(0.34f, 0.26f) * m;
    L.push_back({[=](Vec2 p) { return std::min(Segment(p, a, b, t), Segment(p, b, e, t)); }, s.color});
  } else if (k == "cross") {
    float t = s.thickness * 0.5f, d = m * 0.3f;
    L.push_back({[=](Vec2 p) {
                   return std::min(Segment(p, c - Vec2(d, d), c + Vec2(d, d), t),
                                   Segment(p, c + Vec2(-d, d), c + Vec2(d, -d), t));
                 },
                 s.color});
  } else if (k == "lock") {
    Vec2 bodyC = c - Vec2(0, m * 0.15f);
    Vec2 bodyHalf(m * 0.34f, m * 0.26f);
    float t = m * 0.07f;
    Vec2 shackleC = c + Vec2(0, m * 0.12f);
    float sr = m * 0.2f;
    // The arch is the upper half of a ring; the legs carry it down to the body's centre line. The
    // body is drawn next and hides their lower ends.
    L.push_back({[=](Vec2 p) {
                   float arch = std::max(std::fabs(Circle(p, shackleC, sr)) - t, shackleC.y - p.y);
                   float legs = std::min(Segment(p, shackleC - Vec2(sr, 0), bodyC - Vec2(sr, 0), t),
                                         Segment(p, shackleC + Vec2(sr, 0), bodyC + Vec2(sr, 0), t));
                   return std::min(arch, legs);
                 },
                 s.color2});
    L.push_back({[=](Vec2 p) { return RoundedBox(p, bodyC, bodyHalf, m * 0.06f); }, s.color});
    L.push_back({[=](Vec2 p) { return Circle(p, bodyC + Vec2(0, m * 0.04f), m * 0.06f); }, s.color2});
  } else if (k == "heart") {
    float r = m * 0.24f;
    // The two lobes overlap in the middle, and the triangle's upper corners lie at their outer
    // sides, so the union has no gap.
    Vec2 l = c + Vec2(-m * 0.2f, m * 0.12f), rr = c + Vec2(m * 0.2f, m * 0.12f);
    std::vector<Vec2> tri = {c + Vec2(-m * 0.43f, m * 0.05f), c + Vec2(0, -m * 0.45f),
                             c + Vec2(m * 0.43f, m * 0.05f)};
    withBorder([=](Vec2 p) { return std::min(std::min(Circle(p, l, r), Circle(p, rr, r)), Polygon(p, tri)); },
               s.color);
  } else if (k == "arrow") {
    std::vector<Vec2> pts = {c + Vec2(-0.45f, 0.12f) * m, c + Vec2(0.05f, 0.12f) * m,
                             c + Vec2(0.05f, 0.35f) * m,  c + Vec2(0.45f, 0.0f) * m,
                             c + Vec2(0.05f, -0.35f) * m, c + Vec2(0.05f, -0.12f) * m,
                             c + Vec2(-0.45f, -0.12f) * m};
    withBorder([=](Vec2 p) { return Polygon(p, pts); }, s.color);
  } else if (k == "finger") {
    // A hand pointing up: the index finger, three folded fingers, the thumb and the palm.
    auto hand = [=](Vec2 p) {
      float d = Segment(p, c + Vec2(-0.08f, 0.05f) * m, c + Vec2(-0.08f, 0.40f) * m, 0.085f * m);
      for (int i = 0; i < 3; ++i) {
        float x = 0.05f + 0.11f * static_cast<float>(i);
        d = std::min(d, Segment(p, c + Vec2(x, -0.02f) * m, c + Vec2(x, 0.08f) * m, 0.07f * m));
      }
      d = std::min(d, Segment(p, c + Vec2(-0.30f, -0.02f) * m, c + Vec2(-0.16f, -0.16f) * m, 0.07f * m));
      d = std::min(d, RoundedBox(p, c + Vec2(0.04f, -0.22f) * m, Vec2(0.22f, 0.2f) * m, 0.1f * m));
      return d;
    };
    // Unlike withBorder, this outline grows outwards, so the hand keeps its full size; without a
    // border it still gets at least 2 pixels.
    float b = s.border > 0 ? s.border : std::max(2.0f, m * 0.04f);
    L.push_back({[=](Vec2 p) { return hand(p) - b; }, s.color2});
    L.push_back({hand, s.color});
  } else if (k == "gradient") {
    // Only the coverage of this layer counts: Draw replaces its colour for each pixel.
    L.push_back({[=](Vec2 p) { return RoundedBox(p, c, c, 0); }, s.color});
  } else if (k == "bustMan" || k == "bustWoman") {
    BustLayers(s, k == "bustWoman", L);
  } else {
    known = ToolLayers(s, L);
  }
  return L;
}

}  // namespace

// Must match the branches of LayersOf and ToolLayers: a shape missing here is refused by Check,
// and a name without a branch fails later in Draw.
const std::vector<std::string>& SpriteGenerator::ShapeNames() {
  static const std::vector<std::string> names = {
      "rect",    "roundedRect", "panel", "button",   "circle",   "ring",    "coin",     "bar",
      "star",    "check",       "cross", "lock",     "heart",    "arrow",   "finger",   "gradient",
      "bustMan", "bustWoman",   "razor", "waxStrip", "tapeRoll", "clipper", "tweezers", "shaver"};
  return names;
}

Status SpriteGenerator::Check(const ShapeSpec& spec) {
  // The upper limit also bounds the buffer in Draw: 4096 x 4096 x 4 bytes is 64 MiB.
  if (spec.width < 1 || spec.height < 1 || spec.width > 4096 || spec.height > 4096) {
    return Status::Fail("sprite size " + std::to_string(spec.width) + " x " + std::to_string(spec.height) +
                        " is out of range 1..4096");
  }
  const auto& names = ShapeNames();
  if (std::find(names.begin(), names.end(), spec.shape) == names.end()) {
    std::string list;
    for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
    return Status::Fail("unknown shape \"" + spec.shape + "\" (known: " + list + ")");
  }
  return {};
}

Result<std::vector<std::uint8_t>> SpriteGenerator::Draw(const ShapeSpec& spec) {
  if (auto s = Check(spec); !s) return Result<std::vector<std::uint8_t>>::Fail(s.error());
  bool known = false;
  std::vector<Layer> layers = LayersOf(spec, known);
  // Reached when a name is listed in ShapeNames but no branch draws it.
  if (!known) return Result<std::vector<std::uint8_t>>::Fail("shape \"" + spec.shape + "\" has no drawing");
  // The cast comes first so that the whole product is computed in size_t.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(spec.width) * spec.height * 4);
  bool gradient = spec.shape == "gradient";
  for (int y = 0; y < spec.height; ++y) {
    for (int x = 0; x < spec.width; ++x) {
      // Samples the pixel's centre, which the coverage ramp relies on. Row 0 is the bottom one, so
      // y grows upwards as in the shapes.
      Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      Color out{0, 0, 0, 0};
      for (const Layer& l : layers) {
        Color col = l.color;
        if (gradient) {
          // Runs from color2 at the bottom to color at the top. Sampling at centres never reaches
          // the pure end colours: with height 4, t is 0.125, 0.375, 0.625 and 0.875.
          float t = p.y / static_cast<float>(spec.height);
          col = {spec.color2.r + (spec.color.r - spec.color2.r) * t,
                 spec.color2.g + (spec.color.g - spec.color2.g) * t,
                 spec.color2.b + (spec.color.b - spec.color2.b) * t,
                 spec.color2.a + (spec.color.a - spec.color2.a) * t};
        }
        float cover = Coverage(l.sdf(p));
        if (cover > 0) out = Over(out, col, cover);
      }
      std::uint8_t* d = &px[(static_cast<std::size_t>(y) * spec.width + x) * 4];
      // Rounds to the nearest value, so 0.5 becomes 128, where a plain cast would give 127.
      d[0] = static_cast<std::uint8_t>(std::lround(math::Clamp01(out.r) * 255));
      d[1] = static_cast<std::uint8_t>(std::lround(math::Clamp01(out.g) * 255));
      d[2] = static_cast<std::uint8_t>(std::lround(math::Clamp01(out.b) * 255));
      d[3] = static_cast<std::uint8_t>(std::lround(math::Clamp01(out.a) * 255));
    }
  }
  return px;
}

}  // namespace engine
