#pragma once
// Ear clipping of polygons in a plane, with holes.
#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// Triangles covering the polygon `points` (in order, either winding), as index triples into `points`,
/// each running the polygon's own way round. Collinear corners become zero-area triangles, so every
/// polygon edge stays an edge of exactly one triangle. Fewer than three points give none.
std::vector<std::array<int, 3>> TriangulatePolygon(const std::vector<Vec2>& points);

/// Triangles covering a region bounded by several loops: loops wound like the largest one are
/// outlines, loops wound the other way are holes in the smallest outline around them (a hole outside
/// every outline is filled on its own). Indices run over the loops' points one loop after another.
std::vector<std::array<int, 3>> TriangulateRegion(const std::vector<std::vector<Vec2>>& loops);

}  // namespace engine
