#pragma once
// Ear clipping of one simple polygon in a plane.
#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Triangles covering the polygon `points` (in order, either winding), as index triples into `points`,
/// each running the polygon's own way round. Collinear corners become zero-area triangles, so every
/// polygon edge stays an edge of exactly one triangle. Fewer than three points give none.
std::vector<std::array<int, 3>> TriangulatePolygon(const std::vector<Vec2>& points);

}  // namespace engine
