#include "engine/render/PolygonTriangulator.h"

#include <cmath>

namespace engine {
namespace {

float Cross(const Vec2& a, const Vec2& b, const Vec2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

float SignedArea(const std::vector<Vec2>& p) {
  float area = 0;
  for (std::size_t i = 0, n = p.size(); i < n; ++i) {
    const Vec2& a = p[i];
    const Vec2& b = p[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  return area * 0.5f;
}

// Inside or on the triangle (a, b, c) wound by `sign`.
bool InTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c, float sign) {
  return Cross(a, b, p) * sign >= 0 && Cross(b, c, p) * sign >= 0 && Cross(c, a, p) * sign >= 0;
}

bool IsEar(const std::vector<Vec2>& pts, const std::vector<int>& ring, std::size_t i, float sign) {
  std::size_t n = ring.size();
  int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
  const Vec2 &a = pts[ia], &b = pts[ib], &c = pts[ic];
  for (int j : ring) {
    if (j == ia || j == ib || j == ic) continue;
    const Vec2& p = pts[j];
    // A corner that coincides with one of the ear's (a loop touching itself) does not block it.
    if (p == a || p == b || p == c) continue;
    if (InTriangle(p, a, b, c, sign)) return false;
  }
  return true;
}

}  // namespace

std::vector<std::array<int, 3>> TriangulatePolygon(const std::vector<Vec2>& points) {
  std::vector<std::array<int, 3>> out;
  if (points.size() < 3) return out;
  float area = SignedArea(points);
  float sign = area < 0 ? -1.0f : 1.0f;
  // Below this a corner counts as straight: relative to the polygon's size.
  float flat = std::abs(area) * 1e-7f;
  std::vector<int> ring(points.size());
  for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
  while (ring.size() > 3) {
    std::size_t n = ring.size();
    std::size_t pick = n;
    for (std::size_t i = 0; i < n && pick == n; ++i) {
      float turn = Cross(points[ring[(i + n - 1) % n]], points[ring[i]], points[ring[(i + 1) % n]]) * sign;
      if (std::abs(turn) <= flat || (turn > 0 && IsEar(points, ring, i, sign))) pick = i;
    }
    // No ear (a self-crossing loop): take any corner so the result stays closed.
    if (pick == n) pick = 0;
    out.push_back({ring[(pick + n - 1) % n], ring[pick], ring[(pick + 1) % n]});
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  out.push_back({ring[0], ring[1], ring[2]});
  return out;
}

}  // namespace engine
