/*
 * Cuts polygons into triangles by repeatedly clipping off a corner whose triangle holds no other
 * corner. For a region, the loops are laid end to end in one point array and handled as rings of
 * indices into it. The sign of a ring's area tells outlines from holes, and each hole is then
 * joined to its outline by a bridge, so that the clipping only ever sees a single ring. Triangles
 * keep the ring's direction, which callers can rely on for facing.
 */
#include "engine/render/PolygonTriangulator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {
namespace {

// Twice the signed area of the triangle: positive when a, b, c turn counter-clockwise with y up,
// zero when they are in line. (0, 0), (1, 0), (0, 1) gives 1.
float Cross(const Vec2& a, const Vec2& b, const Vec2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// The shoelace sum: positive for a counter-clockwise ring with y up, negative for a clockwise one,
// and 0 for an empty one.
float SignedArea(const std::vector<Vec2>& pts, const std::vector<int>& ring) {
  float area = 0;
  for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
    const Vec2& a = pts[ring[i]];
    const Vec2& b = pts[ring[(i + 1) % n]];
    area += a.x * b.y - b.x * a.y;
  }
  return area * 0.5f;
}

// Inside or on the triangle (a, b, c) wound by `sign`.
bool InTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c, float sign) {
  return Cross(a, b, p) * sign >= 0 && Cross(b, c, p) * sign >= 0 && Cross(c, a, p) * sign >= 0;
}

// Tests only that no other corner lies in the triangle; EarClip() has already checked that the
// corner turns the ring's way.
bool IsEar(const std::vector<Vec2>& pts, const std::vector<int>& ring, std::size_t i, float sign) {
  std::size_t n = ring.size();
  int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
  const Vec2 &a = pts[ia], &b = pts[ib], &c = pts[ic];
  for (int j : ring) {
    if (j == ia || j == ib || j == ic) continue;
    const Vec2& p = pts[j];
    // A corner that coincides with one of the ear's (a loop touching itself, a hole's bridge) does
    // not block it.
    if (p == a || p == b || p == c) continue;
    if (InTriangle(p, a, b, c, sign)) return false;
  }
  return true;
}

// Ear clipping of a ring of indices into `pts`.
void EarClip(const std::vector<Vec2>& pts, std::vector<int> ring, std::vector<std::array<int, 3>>& out) {
  if (ring.size() < 3) return;
  float area = SignedArea(pts, ring);
  float sign = area < 0 ? -1.0f : 1.0f;
  // Below this a corner counts as straight: relative to the polygon's size.
  float flat = std::abs(area) * 1e-7f;
  while (ring.size() > 3) {
    std::size_t n = ring.size();
    std::size_t pick = n;
    for (std::size_t i = 0; i < n && pick == n; ++i) {
      float turn = Cross(pts[ring[(i + n - 1) % n]], pts[ring[i]], pts[ring[(i + 1) % n]]) * sign;
      // A straight corner is clipped without the ear test, as its triangle covers no area.
      // Emitting it keeps that point on the edges of the result.
      if (std::abs(turn) <= flat || (turn > 0 && IsEar(pts, ring, i, sign))) pick = i;
    }
    // No ear (a self-crossing loop): take any corner so the result stays closed.
    if (pick == n) pick = 0;
    // Each round emits one triangle and removes one corner, so the loop ends and n corners give n
    // - 2 triangles: five give three.
    out.push_back({ring[(pick + n - 1) % n], ring[pick], ring[(pick + 1) % n]});
    ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  out.push_back({ring[0], ring[1], ring[2]});
}

// Counts the edges crossed by a ray towards +x; an odd count is inside. Comparing with > at both
// ends counts a corner on the ray consistently and skips level edges, which would divide by zero.
bool Inside(const Vec2& p, const std::vector<Vec2>& pts, const std::vector<int>& ring) {
  bool in = false;
  for (std::size_t i = 0, n = ring.size(), j = n - 1; i < n; j = i++) {
    const Vec2 &a = pts[ring[i]], &b = pts[ring[j]];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// True only for a proper crossing: segments that merely touch, or lie in line, do not count.
bool Crosses(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
  float d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

// Whether the segment m-p crosses an edge of any ring (edges touching m or p do not count).
bool Blocked(const std::vector<Vec2>& pts, const std::vector<const std::vector<int>*>& rings, const Vec2& m,
             const Vec2& p) {
  for (const auto* ring : rings) {
    for (std::size_t i = 0, n = ring->size(); i < n; ++i) {
      const Vec2 &a = pts[(*ring)[i]], &b = pts[(*ring)[(i + 1) % n]];
      if (a == m || a == p || b == m || b == p) continue;
      if (Crosses(m, p, a, b)) return true;
    }
  }
  return false;
}

// Joins `hole` into `ring` along a bridge both ways between a hole corner and a ring corner that see
// each other, making one ring to clip.
void Bridge(const std::vector<Vec2>& pts, std::vector<int>& ring, const std::vector<int>& hole,
            const std::vector<const std::vector<int>*>& others) {
  // Starts from the hole's rightmost corner, the one TriangulateRegion() orders the holes by.
  std::size_t j = 0;
  for (std::size_t k = 1; k < hole.size(); ++k) {
    if (pts[hole[k]].x > pts[hole[j]].x) j = k;
  }
  const Vec2& m = pts[hole[j]];
  std::vector<std::size_t> order(ring.size());
  std::iota(order.begin(), order.end(), 0);
  // Nearest ring corners are tried first; equal distances fall back to the index, so the result is
  // repeatable.
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    float da = glm::length(pts[ring[a]] - m), db = glm::length(pts[ring[b]] - m);
    return da != db ? da < db : a < b;
  });
  std::vector<const std::vector<int>*> walls = others;
  walls.push_back(&ring);
  walls.push_back(&hole);
  // If every corner is blocked, the nearest one is used anyway.
  std::size_t at = order.front();
  for (std::size_t i : order) {
    if (!Blocked(pts, walls, m, pts[ring[i]])) {
      at = i;
      break;
    }
  }
  std::vector<int> joined(ring.begin(), ring.begin() + static_cast<std::ptrdiff_t>(at) + 1);
  // The <= visits the hole's starting corner twice, to close it. Ring 0 1 2 3 with at = 1 and hole
  // 4 5 6 with j = 2 becomes 0 1 6 4 5 6 1 2 3.
  for (std::size_t k = 0; k <= hole.size(); ++k) joined.push_back(hole[(j + k) % hole.size()]);
  joined.insert(joined.end(), ring.begin() + static_cast<std::ptrdiff_t>(at), ring.end());
  ring = std::move(joined);
}

}  // namespace

std::vector<std::array<int, 3>> TriangulatePolygon(const std::vector<Vec2>& points) {
  std::vector<int> ring(points.size());
  std::iota(ring.begin(), ring.end(), 0);
  std::vector<std::array<int, 3>> out;
  EarClip(points, std::move(ring), out);
  return out;
}

std::vector<std::array<int, 3>> TriangulateRegion(const std::vector<std::vector<Vec2>>& loops) {
  std::vector<Vec2> pts;
  std::vector<std::vector<int>> rings;
  std::vector<float> areas;
  for (const auto& loop : loops) {
    std::vector<int> ring(loop.size());
    // Indices continue from the earlier loops: loops of 4 and 3 points become 0 to 3 and 4 to 6.
    std::iota(ring.begin(), ring.end(), static_cast<int>(pts.size()));
    pts.insert(pts.end(), loop.begin(), loop.end());
    areas.push_back(SignedArea(pts, ring));
    rings.push_back(std::move(ring));
  }
  std::vector<std::array<int, 3>> out;
  if (rings.empty()) return out;
  std::size_t largest = 0;
  for (std::size_t i = 1; i < rings.size(); ++i) {
    if (std::abs(areas[i]) > std::abs(areas[largest])) largest = i;
  }
  bool positive = areas[largest] > 0;
  // Each hole goes to the smallest outline around it.
  std::vector<std::vector<std::size_t>> holesOf(rings.size());
  std::vector<bool> filled(rings.size(), true);
  for (std::size_t h = 0; h < rings.size(); ++h) {
    if ((areas[h] > 0) == positive || rings[h].empty()) continue;
    std::size_t best = rings.size();
    for (std::size_t o = 0; o < rings.size(); ++o) {
      // Only the hole's first point is tested, which relies on loops not crossing each other.
      if ((areas[o] > 0) != positive || !Inside(pts[rings[h][0]], pts, rings[o])) continue;
      // With nested outlines the smallest one wins, so a hole in an island belongs to the island
      // and not to the outline around it.
      if (best == rings.size() || std::abs(areas[o]) < std::abs(areas[best])) best = o;
    }
    if (best == rings.size()) continue;
    holesOf[best].push_back(h);
    filled[h] = false;
  }
  for (std::size_t o = 0; o < rings.size(); ++o) {
    if (!filled[o]) continue;
    auto& holes = holesOf[o];
    auto maxX = [&](std::size_t h) {
      float x = pts[rings[h][0]].x;
      for (int i : rings[h]) x = std::max(x, pts[i].x);
      return x;
    };
    // Holes reaching furthest right are joined first, and equal reaches keep index order.
    std::sort(holes.begin(), holes.end(), [&](std::size_t a, std::size_t b) {
      float xa = maxX(a), xb = maxX(b);
      return xa != xb ? xa > xb : a < b;
    });
    std::vector<int> ring = rings[o];
    for (std::size_t k = 0; k < holes.size(); ++k) {
      std::vector<const std::vector<int>*> later;
      // Holes not yet joined still act as walls, so a bridge does not cut through them; those
      // already joined are part of the ring.
      for (std::size_t l = k + 1; l < holes.size(); ++l) later.push_back(&rings[holes[l]]);
      Bridge(pts, ring, rings[holes[k]], later);
    }
    EarClip(pts, std::move(ring), out);
  }
  return out;
}

}  // namespace engine
