/*
 * Derives normals and bounds from the public vertex and index arrays, and hands GPU buffers to a
 * release queue on destruction. Neither Recalculate method runs by itself here.
 */
#include "engine/render/Mesh.h"

#include <algorithm>

namespace engine {

namespace detail {
void QueueMeshRelease(const Mesh::Gpu& gpu);  // Renderer.cpp
}

Mesh::~Mesh() {
  if (gpu_.vao != 0) detail::QueueMeshRelease(gpu_);
}

void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vec3(0));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    auto a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
    // The cross product's length is twice the triangle's area, so larger triangles weigh more in
    // shared normals.
    Vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += n;
    normals[b] += n;
    normals[c] += n;
  }
  for (auto& n : normals) n = math::Normalize(n);
  MarkChanged();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    boundsMin_ = boundsMax_ = Vec3(0);
    return;
  }
  boundsMin_ = boundsMax_ = vertices.front();
  for (const auto& v : vertices) {
    boundsMin_ = glm::min(boundsMin_, v);
    boundsMax_ = glm::max(boundsMax_, v);
  }
}

SubMesh Mesh::subMesh(int index) const {
  if (subMeshes.empty()) return {0, static_cast<std::uint32_t>(indices.size())};
  // Out-of-range indices are clamped: with three sub-meshes, 7 gives the last and -1 the first.
  return subMeshes[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(subMeshes.size()) - 1))];
}

}  // namespace engine
