/*
 * Builds simple shapes by feeding vertices, normals and texture coordinates to a Builder, which
 * turns each triangle to agree with its normals and drops those without area. Round shapes are
 * made by sweeping a profile about Y, with flat discs closing the cylinder and the cone. Each
 * shape ends with Done(), which sets the bounds after the last vertex. Get() keeps one
 * default-sized mesh per type behind a lock, so an edit to such a mesh shows wherever it is used.
 */
#include "engine/render/Primitives.h"

#include <cmath>
#include <map>
#include <mutex>

namespace engine {

namespace {

/// Collects vertices and triangles; each triangle is turned to face the way its corners' normals
/// point, so every builder below can list corners in whatever order is convenient.
struct Builder {
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();

  // Fills all three arrays together, so they stay one entry per vertex, and returns the index for
  // use in Triangle().
  std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
    mesh->vertices.push_back(p);
    mesh->normals.push_back(n);
    mesh->uv.push_back(uv);
    return static_cast<std::uint32_t>(mesh->vertices.size() - 1);
  }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& v = mesh->vertices;
    const auto& n = mesh->normals;
    Vec3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
    // The cross product is twice the area long, so this drops triangles smaller than about 5e-8.
    if (glm::dot(face, face) < 1e-14f) return;  // collapsed at a pole
    // Swapping two corners reverses the winding, so the face points the same way as the summed
    // normals.
    if (glm::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    mesh->indices.insert(mesh->indices.end(), {a, b, c});
  }
  // The corners must follow each other around the quad, as it is split along a-c.
  void QuadFace(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  std::shared_ptr<Mesh> Done() {
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
  }

  /// A surface of revolution about Y. `profile` points are (radius, y) with their (radial, y) normals;
  /// consecutive points form bands. The seam repeats its first column so texture coordinates wrap.
  void Lathe(const std::vector<Vec4>& profile, int segments, float vFrom, float vTo) {
    // Indices are counted from here, so a lathe can be added to a mesh that already has vertices.
    std::uint32_t base = static_cast<std::uint32_t>(mesh->vertices.size());
    int cols = segments + 1;
    for (std::size_t i = 0; i < profile.size(); ++i) {
      // v advances evenly per profile point, not by distance along the profile. A single point
      // would divide by zero, so it takes vFrom.
      float v =
          profile.size() > 1 ? vFrom + (vTo - vFrom) * static_cast<float>(i) / (profile.size() - 1) : vFrom;
      for (int s = 0; s < cols; ++s) {
        float u = static_cast<float>(s) / segments;
        float a = u * 2.0f * math::kPi;
        float sx = std::sin(a), cz = std::cos(a);
        const Vec4& p = profile[i];
        Vertex({p.x * sx, p.y, p.x * cz}, math::Normalize(Vec3{p.z * sx, p.w, p.z * cz}), {u, v});
      }
    }
    for (std::size_t i = 0; i + 1 < profile.size(); ++i) {
      for (int s = 0; s < segments; ++s) {
        // With 24 segments a row has 25 columns, so band 1, column 2 gives a = 27, b = 28, c = 53
        // and d = 52. Where a row has radius 0, one of the quad's two triangles collapses and is
        // dropped.
        std::uint32_t a = base + static_cast<std::uint32_t>(i * cols + s);
        std::uint32_t b = a + 1;
        std::uint32_t c = a + static_cast<std::uint32_t>(cols) + 1;
        std::uint32_t d = a + static_cast<std::uint32_t>(cols);
        QuadFace(a, b, c, d);
      }
    }
  }

  /// A flat disc at height y facing up (+1) or down (-1).
  void Disc(float radius, float y, float facing, int segments) {
    std::uint32_t centre = Vertex({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
    // The <= repeats the first rim point at the end, so the last triangle needs no wrap-around:
    // with 24 segments it uses centre + 24 and centre + 25.
    for (int s = 0; s <= segments; ++s) {
      float a = static_cast<float>(s) / segments * 2.0f * math::kPi;
      Vertex({radius * std::sin(a), y, radius * std::cos(a)}, {0, facing, 0},
             {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
    }
    for (int s = 0; s < segments; ++s) Triangle(centre, centre + 1 + s, centre + 2 + s);
  }
};

}  // namespace

// Each face gets its own four vertices, 24 in all, so normals stay flat and edges sharp.
std::shared_ptr<Mesh> Primitives::Box(Vec3 size) {
  Builder b;
  Vec3 h = size * 0.5f;
  const Vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vec3& n : axes) {
    // Two tangents spanning the face.
    Vec3 t1 = std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    Vec3 t2 = glm::cross(n, t1);
    // Multiplying by component leaves only the half size along the normal: size (2, 4, 6) and
    // normal (0, 1, 0) give (0, 2, 0).
    Vec3 c = n * h;
    Vec3 e1 = t1 * h, e2 = t2 * h;
    auto v0 = b.Vertex(c - e1 - e2, n, {0, 0});
    auto v1 = b.Vertex(c + e1 - e2, n, {1, 0});
    auto v2 = b.Vertex(c + e1 + e2, n, {1, 1});
    auto v3 = b.Vertex(c - e1 + e2, n, {0, 1});
    b.QuadFace(v0, v1, v2, v3);
  }
  return b.Done();
}

std::shared_ptr<Mesh> Primitives::Sphere(float radius, int segments, int rings) {
  Builder b;
  std::vector<Vec4> profile;
  for (int r = 0; r <= rings; ++r) {
    float t = static_cast<float>(r) / rings * math::kPi;  // 0 at the bottom pole
    // (s, c) is the unit normal, and scaled by the radius it is also the position.
    float s = std::sin(t), c = -std::cos(t);
    profile.push_back({radius * s, radius * c, s, c});
  }
  b.Lathe(profile, segments, 0, 1);
  return b.Done();
}

std::shared_ptr<Mesh> Primitives::Capsule(float radius, float height, int segments, int capRings) {
  Builder b;
  // Half the length of the straight part: radius 0.5 and height 2 give 0.5. A height below the
  // diameter is clamped to 0, which leaves a sphere.
  float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<Vec4> profile;
  for (int r = 0; r <= capRings; ++r) {  // bottom hemisphere
    float t = static_cast<float>(r) / capRings * math::kPi * 0.5f;
    float s = std::sin(t), c = -std::cos(t);
    profile.push_back({radius * s, -half + radius * c, s, c});
  }
  // The equator is repeated at the other end of the straight part, so the band between the two
  // rows forms the side. When half is 0 that band has no area and is dropped.
  for (int r = 0; r <= capRings; ++r) {  // top hemisphere
    float t = math::kPi * 0.5f + static_cast<float>(r) / capRings * math::kPi * 0.5f;
    float s = std::sin(t), c = -std::cos(t);
    profile.push_back({radius * s, half + radius * c, s, c});
  }
  b.Lathe(profile, segments, 0, 1);
  return b.Done();
}

std::shared_ptr<Mesh> Primitives::Cylinder(float radius, float height, int segments) {
  Builder b;
  float h = height * 0.5f;
  // The side's rim normals point outwards and the discs add rim vertices of their own, which keeps
  // the edge between them sharp.
  b.Lathe({{radius, -h, 1, 0}, {radius, h, 1, 0}}, segments, 0, 1);
  b.Disc(radius, h, 1, segments);
  b.Disc(radius, -h, -1, segments);
  return b.Done();
}

std::shared_ptr<Mesh> Primitives::Cone(float radius, float height, int segments) {
  Builder b;
  // Side normals lean up by the slope.
  float len = std::sqrt(radius * radius + height * height);
  // (height, radius) is perpendicular to the slope (-radius, height). Radius 0.5 and height 1 give
  // about (0.894, 0.447).
  float nr = height / len, ny = radius / len;
  // The apex is a whole row of vertices at one point, each with the normal of its own column, so
  // shading stays smooth around the tip.
  b.Lathe({{radius, 0, nr, ny}, {0, height, nr, ny}}, segments, 0, 1);
  b.Disc(radius, 0, -1, segments);
  return b.Done();
}

std::shared_ptr<Mesh> Primitives::Plane(float size, int cells) {
  Builder b;
  // At least one cell, since the divisions below use the count.
  cells = std::max(1, cells);
  for (int z = 0; z <= cells; ++z) {
    for (int x = 0; x <= cells; ++x) {
      float u = static_cast<float>(x) / cells, v = static_cast<float>(z) / cells;
      b.Vertex({(u - 0.5f) * size, 0, (v - 0.5f) * size}, {0, 1, 0}, {u, v});
    }
  }
  for (int z = 0; z < cells; ++z) {
    for (int x = 0; x < cells; ++x) {
      std::uint32_t a = static_cast<std::uint32_t>(z * (cells + 1) + x);
      // Rows hold cells + 1 vertices, so with 10 cells the corner above a is a + 11 and its
      // neighbour a + 12.
      b.QuadFace(a, a + 1, a + cells + 2, a + cells + 1);
    }
  }
  return b.Done();
}

std::shared_ptr<Mesh> Primitives::Quad() {
  Builder b;
  auto v0 = b.Vertex({-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 0});
  auto v1 = b.Vertex({-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 1});
  auto v2 = b.Vertex({0.5f, 0.5f, 0}, {0, 0, -1}, {1, 1});
  auto v3 = b.Vertex({0.5f, -0.5f, 0}, {0, 0, -1}, {1, 0});
  b.QuadFace(v0, v1, v2, v3);
  return b.Done();
}

std::shared_ptr<Mesh> Primitives::Get(PrimitiveType type) {
  static std::mutex mutex;
  static std::map<PrimitiveType, std::shared_ptr<Mesh>> cache;
  // Held while building too, so threads asking for the same shape at once get one mesh, not two.
  std::lock_guard lock(mutex);
  if (type == PrimitiveType::None) return nullptr;
  auto& slot = cache[type];
  if (!slot) {
    switch (type) {
      case PrimitiveType::Box:
        slot = Box();
        break;
      case PrimitiveType::Sphere:
        slot = Sphere();
        break;
      case PrimitiveType::Capsule:
        slot = Capsule();
        break;
      case PrimitiveType::Cylinder:
        slot = Cylinder();
        break;
      case PrimitiveType::Cone:
        slot = Cone();
        break;
      case PrimitiveType::Plane:
        slot = Plane();
        break;
      case PrimitiveType::Quad:
        slot = Quad();
        break;
      case PrimitiveType::None:
        break;
    }
  }
  return slot;
}

}  // namespace engine
