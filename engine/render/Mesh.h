#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace engine {

/// A range of a mesh's index list drawn with one material slot.
struct SubMesh {
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

/// Triangles with positions, normals, texture coordinates and optional vertex colours.
/// A triangle (a, b, c) faces the side from which its corners run clockwise (so cross(b - a, c - a)
/// points out of the front face in our left-handed space). Built by code or by Primitives.
class Mesh : public Asset {
 public:
  Mesh() = default;
  ~Mesh() override;

  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;  // one per vertex, or empty (then RecalculateNormals)
  std::vector<Vec2> uv;       // one per vertex, or empty (zeros)
  std::vector<Color> colors;  // one per vertex, or empty (white)
  std::vector<std::uint32_t> indices;
  /// Index ranges per material slot; empty means one slot covering every index.
  std::vector<SubMesh> subMeshes;

  /// Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  /// Axis-aligned bounds of the vertices (call after editing them).
  void RecalculateBounds();
  Vec3 boundsMin() const { return boundsMin_; }
  Vec3 boundsMax() const { return boundsMax_; }
  int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  SubMesh subMesh(int index) const;
  /// Call after any edit, so the renderer uploads the mesh again.
  void MarkChanged() { ++version_; }
  std::uint64_t version() const { return version_; }

  /// Renderer-side state (vertex array and buffers). Not for game code.
  struct Gpu {
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    std::uint64_t context = 0;  // Graphics::ContextGeneration() the names belong to
    // One sub-mesh repeated many times, for drawing thousands of copies in one plain draw.
    unsigned replicaVao = 0, replicaVbo = 0, replicaIbo = 0;
    int replicaSubMesh = -1;
    std::size_t replicaCopies = 0;
    std::uint64_t replicaVersion = 0;
  };
  Gpu& gpu() const { return gpu_; }

 private:
  Vec3 boundsMin_{0}, boundsMax_{0};
  std::uint64_t version_ = 1;
  mutable Gpu gpu_;
};

}  // namespace engine
