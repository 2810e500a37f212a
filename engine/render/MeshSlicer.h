#pragma once
// Cutting a mesh in two along a plane, for things that break apart.
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

/// The two parts of a cut mesh. `upper` lies on the side the plane's normal points to.
struct MeshSlice {
  std::shared_ptr<Mesh> upper;
  std::shared_ptr<Mesh> lower;
  /// Whether the plane went through the mesh (both parts hold triangles).
  bool cut() const { return upper && lower && !upper->indices.empty() && !lower->indices.empty(); }
};

/// Cuts `mesh` (in its own space) by the plane through `point` with normal `normal`. Each part keeps
/// the mesh's sub-meshes and gets one more, last, that caps the cut (normals facing out of the part,
/// texture coordinates projected on the plane), so a renderer can give the cut faces their own
/// material. A closed mesh gives two closed parts. A plane that misses leaves the whole mesh in one part
/// and an empty mesh in the other; so does a zero or non-finite plane (the whole mesh is `lower`).
MeshSlice SliceMesh(const Mesh& mesh, const Vec3& point, const Vec3& normal);

/// Each distinct vertex position once, in first-seen order: the points of a convex collider.
std::vector<Vec3> DistinctPositions(const Mesh& mesh);

}  // namespace engine
