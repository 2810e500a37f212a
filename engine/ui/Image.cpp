/*
 * Builds an image's geometry: a whole quad, a shortened quad for straight fills, or a fan of
 * triangles for radial ones. PopulateMesh first fits the rectangle to the sprite's aspect if
 * asked, and all later steps use that rectangle. For a radial fill it picks a centre, a start
 * angle and a signed sweep; SweepAngles splits the sweep at the corners and RayExit turns each
 * angle into a border point. Angles are in degrees, counter-clockwise from the x axis.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Image)

namespace {

// The point where a ray from `c` (inside or on the border of `r`) at `degrees` leaves the rectangle.
Vec2 RayExit(Vec2 c, float degrees, const Rect& r) {
  float a = degrees * math::kDeg2Rad;
  Vec2 d(std::cos(a), std::sin(a));
  // t becomes the distance to the nearest side the ray is heading for; directions almost parallel
  // to a side skip it, which avoids dividing by nearly zero. From (0, 0) in a 100 by 50 rectangle
  // at 45 degrees, the top side wins and the exit is (50, 50).
  float t = std::numeric_limits<float>::max();
  if (d.x > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / d.x);
  if (d.x < -1e-6f) t = std::min(t, (r.x - c.x) / d.x);
  if (d.y > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / d.y);
  if (d.y < -1e-6f) t = std::min(t, (r.y - c.y) / d.y);
  if (t == std::numeric_limits<float>::max() || t < 0) t = 0;
  Vec2 p = c + d * t;
  return glm::clamp(p, r.min(), r.max());
}

float AngleOf(Vec2 v) { return std::atan2(v.y, v.x) * math::kRad2Deg; }

// Angles from `start` sweeping `sweep` degrees (either sign) at which the boundary polygon needs a
// vertex: both ends and every rectangle corner strictly between.
std::vector<float> SweepAngles(Vec2 c, const Rect& r, float start, float sweep) {
  std::vector<float> out{start};
  std::vector<float> corners;
  for (Vec2 k : {r.min(), Vec2{r.x, r.y + r.height}, r.max(), Vec2{r.x + r.width, r.y}}) {
    // For a fan centred on a corner, that corner has no direction from the centre.
    if (glm::length(k - c) < 1e-4f) continue;
    float a = AngleOf(k - c);
    // Offset of the corner along the sweep, in 0..360.
    float rel = sweep >= 0 ? a - start : start - a;
    // fmod keeps the sign of its argument, so 360 is added and the remainder taken again: -90
    // becomes 270.
    rel = std::fmod(std::fmod(rel, 360.0f) + 360.0f, 360.0f);
    if (rel > 1e-3f && rel < std::fabs(sweep) - 1e-3f) corners.push_back(rel);
  }
  // Corners were visited in a fixed order; the fan needs them in the order the sweep meets them.
  std::sort(corners.begin(), corners.end());
  for (float rel : corners) out.push_back(sweep >= 0 ? start + rel : start - rel);
  out.push_back(start + sweep);
  return out;
}

}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> s) {
  sprite_.sprite = std::move(s);
  sprite_.address = sprite_.sprite ? sprite_.sprite->name() : std::string();
}

void Image::SetFillAmount(float amount) { fillAmount_ = math::Clamp01(amount); }

const Texture* Image::mainTexture() const { return sprite() ? sprite()->texture().get() : nullptr; }

void Image::SetNativeSize() {
  if (!sprite()) return;
  RectTransform& rt = rectTransform();
  // At 100 pixels per unit one sprite pixel is one layout unit; at 50, a sprite 64 wide becomes
  // 128.
  float k = 100.0f / sprite()->pixelsPerUnit();
  rt.SetAnchorMax(rt.anchorMin());
  rt.SetSizeDelta({sprite()->rect().width * k, sprite()->rect().height * k});
}

void Image::PopulateMesh(UiMesh& mesh) const {
  Rect r = rectTransform().rect();
  // The height checks guard the two divisions below.
  if (preserveAspect && sprite() && sprite()->rect().height > 0 && r.height > 0) {
    float spriteAspect = sprite()->rect().width / sprite()->rect().height;
    float rectAspect = r.width / r.height;
    Vec2 pivot = rectTransform().pivot();
    // The pivot decides where the spare room goes: a 2:1 sprite in a 100 by 100 rectangle with
    // pivot 0.5 gets height 50 and moves up by 25.
    if (spriteAspect > rectAspect) {
      float h = r.width / spriteAspect;
      r.y += (r.height - h) * pivot.y;
      r.height = h;
    } else {
      float w = r.height * spriteAspect;
      r.x += (r.width - w) * pivot.x;
      r.width = w;
    }
  }
  Rect uv = sprite() ? sprite()->uvRect() : Rect{0, 0, 1, 1};
  const Texture* tex = mainTexture();
  auto uvAt = [&](Vec2 p) {
    // Maps a point by its share of the rectangle, so a partial fill shows part of the picture
    // instead of squeezing all of it in.
    Vec2 t = r.width > 0 && r.height > 0 ? (p - r.min()) / Vec2(r.width, r.height) : Vec2(0);
    return Vec2(uv.x + t.x * uv.width, uv.y + t.y * uv.height);
  };
  if (type == Type::Simple || fillAmount_ >= 1.0f) {
    mesh.AddRect(tex, r.min(), r.max(), uv.min(), uv.max(), color);
    return;
  }
  if (fillAmount_ <= 0) return;
  Rect f = r;
  switch (fillMethod) {
    case FillMethod::Horizontal:
      f.width = r.width * fillAmount_;
      // Filling 0.25 of a 200 wide rectangle from the right leaves a strip 50 wide, starting 150
      // from the left edge.
      if (fillOrigin == kRight) f.x = r.x + r.width - f.width;
      mesh.AddRect(tex, f.min(), f.max(), uvAt(f.min()), uvAt(f.max()), color);
      return;
    case FillMethod::Vertical:
      f.height = r.height * fillAmount_;
      if (fillOrigin == kTop) f.y = r.y + r.height - f.height;
      mesh.AddRect(tex, f.min(), f.max(), uvAt(f.min()), uvAt(f.max()), color);
      return;
    default:
      break;
  }
  // Radial fills: a fan from a centre point over the part of the rectangle the sweep covers.
  int o = ((fillOrigin % 4) + 4) % 4;
  Vec2 centre;
  float start = 0, span = 0;
  if (fillMethod == FillMethod::Radial90) {
    const Vec2 corners[4] = {r.min(), {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
    const float middle[4] = {45, -45, -135, 135};
    centre = corners[o];
    span = 90;
    // middle points from the corner into the rectangle; half the span to one side is the edge
    // where the sweep begins. At the lower left, clockwise, that is 45 + 45 = 90, sweeping down to
    // 0 when full.
    start = middle[o] + (fillClockwise ? 45.0f : -45.0f);
  } else if (fillMethod == FillMethod::Radial180) {
    const Vec2 edges[4] = {{r.x + r.width * 0.5f, r.y},
                           {r.x, r.y + r.height * 0.5f},
                           {r.x + r.width * 0.5f, r.y + r.height},
                           {r.x + r.width, r.y + r.height * 0.5f}};
    const float inward[4] = {90, 0, -90, 180};
    centre = edges[o];
    span = 180;
    start = inward[o] + (fillClockwise ? 90.0f : -90.0f);
  } else {
    const float from[4] = {-90, 0, 90, 180};
    centre = r.center();
    span = 360;
    start = from[o];
  }
  float sweep = span * fillAmount_ * (fillClockwise ? -1.0f : 1.0f);
  // For a centred fan in a square with start 90 and sweep -180 this gives 90, 45, -45, -90, hence
  // three triangles. Without the corner angles the fan would cut straight across the corners.
  std::vector<float> angles = SweepAngles(centre, r, start, sweep);
  UiVertex c{centre, uvAt(centre), color};
  for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
    Vec2 a = RayExit(centre, angles[i], r);
    Vec2 b = RayExit(centre, angles[i + 1], r);
    mesh.AddTriangle(tex, c, {a, uvAt(a), color}, {b, uvAt(b), color});
  }
}

}  // namespace engine
