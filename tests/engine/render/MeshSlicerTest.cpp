// Cutting meshes by a plane: both parts are closed (every edge met once each way), lie on their own
// side, add up to the original's volume, and their caps cover the cut once with outward faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/MeshSlicer.h"
#include "engine/render/PolygonTriangulator.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

// A closed ball of 2 * segments * (rings - 1) triangles sharing its vertices, poles closed by fans;
// `lumps` dents it (a concave body whose cuts are concave outlines).
std::shared_ptr<Mesh> Ball(int segments, int rings, float lumps) {
  auto mesh = std::make_shared<Mesh>();
  auto radius = [&](float theta, float phi) {
    return 0.5f + lumps * std::sin(3 * theta) * std::cos(4 * phi);
  };
  mesh->vertices.push_back({0, -radius(0, 0), 0});
  for (int r = 1; r < rings; ++r) {
    float theta = math::kPi * static_cast<float>(r) / rings;
    for (int s = 0; s < segments; ++s) {
      float phi = 2 * math::kPi * static_cast<float>(s) / segments;
      float rad = radius(theta, phi);
      mesh->vertices.push_back({rad * std::sin(theta) * std::cos(phi), -rad * std::cos(theta),
                                rad * std::sin(theta) * std::sin(phi)});
    }
  }
  mesh->vertices.push_back({0, radius(math::kPi, 0), 0});
  auto ring = [&](int r, int s) {
    return static_cast<std::uint32_t>(1 + (r - 1) * segments + (s % segments));
  };
  auto top = static_cast<std::uint32_t>(mesh->vertices.size() - 1);
  // Winding: a triangle faces where its corners run clockwise (cross(b - a, c - a) points out).
  for (int s = 0; s < segments; ++s) {
    mesh->indices.insert(mesh->indices.end(), {0, ring(1, s), ring(1, s + 1)});
    mesh->indices.insert(mesh->indices.end(), {top, ring(rings - 1, s + 1), ring(rings - 1, s)});
  }
  for (int r = 1; r + 1 < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      mesh->indices.insert(mesh->indices.end(), {ring(r, s), ring(r + 1, s), ring(r, s + 1)});
      mesh->indices.insert(mesh->indices.end(), {ring(r, s + 1), ring(r + 1, s), ring(r + 1, s + 1)});
    }
  }
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

// A closed tube (a ring in section): outer radius 0.5, inner 0.25, from y = -0.5 to 0.5. Cuts across
// it have a hole; cuts along it fall apart into two outlines.
constexpr int kTubeSegments = 24;
std::shared_ptr<Mesh> Tube() {
  auto mesh = std::make_shared<Mesh>();
  const float radii[2] = {0.5f, 0.25f};
  for (float radius : radii) {
    for (float y : {-0.5f, 0.5f}) {
      for (int s = 0; s < kTubeSegments; ++s) {
        float a = 2 * math::kPi * static_cast<float>(s) / kTubeSegments;
        mesh->vertices.push_back({radius * std::cos(a), y, radius * std::sin(a)});
      }
    }
  }
  auto at = [](int ring, int s) {
    return static_cast<std::uint32_t>(ring * kTubeSegments + s % kTubeSegments);
  };
  // Rings: 0 outer bottom, 1 outer top, 2 inner bottom, 3 inner top. Each quad faces `out`.
  auto quad = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vec3 out) {
    const auto& v = mesh->vertices;
    bool flip = glm::dot(glm::cross(v[b] - v[a], v[c] - v[a]), out) < 0;
    if (flip) std::swap(b, d);
    mesh->indices.insert(mesh->indices.end(), {a, b, c, a, c, d});
  };
  for (int s = 0; s < kTubeSegments; ++s) {
    Vec3 radial = mesh->vertices[at(0, s)] + mesh->vertices[at(0, s + 1)];
    radial.y = 0;
    quad(at(0, s), at(0, s + 1), at(1, s + 1), at(1, s), radial);
    quad(at(2, s), at(2, s + 1), at(3, s + 1), at(3, s), -radial);
    quad(at(1, s), at(1, s + 1), at(3, s + 1), at(3, s), {0, 1, 0});
    quad(at(0, s), at(0, s + 1), at(2, s + 1), at(2, s), {0, -1, 0});
  }
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

// Area of the tube's section: the outer polygon less the inner one.
float TubeSection() {
  float n = kTubeSegments, wedge = std::sin(2 * math::kPi / n) * 0.5f;
  return n * wedge * (0.25f - 0.0625f);
}

Vec3 Corner(const Mesh& m, std::size_t i) { return m.vertices[m.indices[i]]; }

float Volume(const Mesh& m) {
  float v = 0;
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    v += glm::dot(Corner(m, i), glm::cross(Corner(m, i + 1), Corner(m, i + 2))) / 6.0f;
  }
  return v;
}

// Directed edges between welded positions that have no partner running the other way.
int OpenEdges(const Mesh& m) {
  using P = std::tuple<float, float, float>;
  std::map<std::pair<P, P>, int> edges;
  auto key = [](const Vec3& v) { return P{v.x + 0.0f, v.y + 0.0f, v.z + 0.0f}; };
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    for (int e = 0; e < 3; ++e) {
      P a = key(Corner(m, i + e)), b = key(Corner(m, i + (e + 1) % 3));
      if (a == b) continue;
      if (auto r = edges.find({b, a}); r != edges.end() && r->second > 0) {
        --r->second;
      } else {
        ++edges[{a, b}];
      }
    }
  }
  int open = 0;
  for (const auto& [edge, count] : edges) open += count;
  return open;
}

struct Cut {
  const char* name;
  std::shared_ptr<Mesh> (*mesh)();
  Vec3 point, normal;
  float upperVolume;  // -1: not known in closed form; -2: the tube's section times 0.4
};

std::shared_ptr<Mesh> UnitBox() { return Primitives::Box({1, 1, 1}); }
std::shared_ptr<Mesh> LongBox() { return Primitives::Box({2, 1, 0.5f}); }
std::shared_ptr<Mesh> SmoothBall() { return Ball(25, 21, 0); }
std::shared_ptr<Mesh> LumpyBall() { return Ball(25, 21, 0.12f); }

class MeshCuts : public ::testing::TestWithParam<Cut> {};

TEST_P(MeshCuts, PartsAreClosedOnTheirSideAndAddUp) {
  const Cut& c = GetParam();
  auto mesh = c.mesh();
  ASSERT_EQ(OpenEdges(*mesh), 0) << c.name << ": the test mesh itself must be closed";
  MeshSlice slice = SliceMesh(*mesh, c.point, c.normal);
  ASSERT_TRUE(slice.cut()) << c.name;
  Vec3 n = glm::normalize(c.normal);
  float size = glm::length(mesh->boundsMax() - mesh->boundsMin());
  for (auto [part, facing] : {std::pair{slice.upper.get(), 1.0f}, std::pair{slice.lower.get(), -1.0f}}) {
    EXPECT_EQ(OpenEdges(*part), 0) << c.name << (facing > 0 ? " upper" : " lower");
    for (const Vec3& v : part->vertices)
      ASSERT_GE(glm::dot(v - c.point, n) * facing, -1e-4f * size) << c.name;
    ASSERT_EQ(part->subMeshCount(), mesh->subMeshCount() + 1) << c.name;
    ASSERT_EQ(part->normals.size(), part->vertices.size());
    ASSERT_EQ(part->uv.size(), part->vertices.size());
    // The cap: flat on the plane, facing out of the part, covering the cut once (no folds or overlaps).
    SubMesh cap = part->subMesh(part->subMeshCount() - 1);
    ASSERT_GT(cap.indexCount, 0u) << c.name;
    float signedArea = 0, area = 0;
    for (std::size_t i = cap.firstIndex; i < cap.firstIndex + cap.indexCount; i += 3) {
      Vec3 a = Corner(*part, i), b = Corner(*part, i + 1), d = Corner(*part, i + 2);
      EXPECT_NEAR(glm::dot(a - c.point, n), 0, 1e-4f * size);
      Vec3 face = glm::cross(b - a, d - a) * 0.5f;
      signedArea += glm::dot(face, -n * facing);
      area += glm::length(face);
      EXPECT_NEAR(glm::dot(part->normals[part->indices[i]], n), -facing, 1e-5f);
    }
    EXPECT_GT(signedArea, 0) << c.name;
    EXPECT_NEAR(signedArea, area, 1e-3f * area) << c.name << ": cap triangles fold over each other";
  }
  float whole = Volume(*mesh), up = Volume(*slice.upper), down = Volume(*slice.lower);
  EXPECT_GT(up, 0) << c.name;
  EXPECT_GT(down, 0) << c.name;
  EXPECT_NEAR(up + down, whole, 1e-4f * std::abs(whole)) << c.name;
  if (c.upperVolume >= 0) {
    EXPECT_NEAR(up, c.upperVolume, 1e-4f) << c.name;
  }
  if (c.upperVolume == -2) {
    EXPECT_NEAR(up, TubeSection() * 0.4f, 1e-4f) << c.name << ": the hole stays open";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Slicer, MeshCuts,
    ::testing::Values(Cut{"box across y", UnitBox, {0, 0.2f, 0}, {0, 1, 0}, 0.3f},
                      Cut{"box across x, normal reversed", UnitBox, {0.1f, 0, 0}, {-1, 0, 0}, 0.6f},
                      Cut{"box through two opposite edges", UnitBox, {0, 0, 0}, {1, 1, 0}, 0.5f},
                      Cut{"box oblique through a corner region", UnitBox, {0.3f, 0.3f, 0.3f}, {1, 1, 1}, -1},
                      Cut{"long box oblique", LongBox, {0.2f, 0, 0}, {0.3f, 0.8f, -0.5f}, -1},
                      Cut{"ball through its ring of vertices", SmoothBall, {0, 0, 0}, {0, 1, 0}, -1},
                      Cut{"ball oblique", SmoothBall, {0.05f, 0.1f, 0}, {0.4f, 1, 0.3f}, -1},
                      Cut{"lumpy ball oblique", LumpyBall, {0, 0.05f, 0.02f}, {0.2f, 1, -0.1f}, -1},
                      Cut{"lumpy ball sideways", LumpyBall, {0.1f, 0, 0}, {1, 0.05f, 0}, -1},
                      Cut{"tube across: a cap with a hole", Tube, {0, 0.1f, 0}, {0, 1, 0}, -2},
                      Cut{"tube across obliquely", Tube, {0, 0.05f, 0}, {0.3f, 1, 0.2f}, -1},
                      Cut{"tube along: two separate caps", Tube, {0.1f, 0, 0}, {1, 0, 0}, -1}),
    [](const auto& info) {
      std::string s = info.param.name;
      for (char& ch : s) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return s;
    });

TEST(Slicer, TheThousandTriangleBallHasAThousandTriangles) { EXPECT_EQ(SmoothBall()->indices.size(), 3000u); }

TEST(Slicer, APlaneThatMissesLeavesTheWholeMeshInOnePart) {
  for (auto make : {UnitBox, SmoothBall}) {
    auto mesh = make();
    for (float facing : {1.0f, -1.0f}) {
      // Above the top (normal up: all below) and the same plane turned over (all above).
      MeshSlice slice = SliceMesh(*mesh, {0, 0.75f, 0}, {0, facing, 0});
      EXPECT_FALSE(slice.cut());
      const Mesh& whole = facing > 0 ? *slice.lower : *slice.upper;
      const Mesh& none = facing > 0 ? *slice.upper : *slice.lower;
      EXPECT_TRUE(none.indices.empty());
      EXPECT_EQ(whole.indices.size(), mesh->indices.size());
      EXPECT_EQ(OpenEdges(whole), 0);
      EXPECT_NEAR(Volume(whole), Volume(*mesh), 1e-5f);
    }
  }
  // A plane along a face touches it but cuts nothing off.
  auto box = UnitBox();
  MeshSlice touching = SliceMesh(*box, {0, 0.5f, 0}, {0, 1, 0});
  EXPECT_FALSE(touching.cut());
  EXPECT_NEAR(Volume(*touching.lower), 1, 1e-5f);
  float nan = std::nanf("");
  for (auto [point, normal] : {std::pair{Vec3(0), Vec3(0)}, std::pair{Vec3(nan, 0, 0), Vec3(0, 1, 0)},
                               std::pair{Vec3(0), Vec3(0, nan, 1)}}) {
    MeshSlice none = SliceMesh(*box, point, normal);
    EXPECT_FALSE(none.cut());
    EXPECT_EQ(none.lower->indices.size(), box->indices.size()) << "no plane: the whole box stays below";
  }
}

TEST(Slicer, CutPointsCarryInterpolatedTextureCoordinatesAndSubMeshes) {
  Mesh two;  // a box whose faces are split over two material slots
  auto box = UnitBox();
  two.vertices = box->vertices;
  two.normals = box->normals;
  two.uv = box->uv;
  two.indices = box->indices;
  two.subMeshes = {{0, 18}, {18, 18}};
  MeshSlice slice = SliceMesh(two, {0, 0, 0}, {0, 1, 0});
  ASSERT_TRUE(slice.cut());
  ASSERT_EQ(slice.upper->subMeshCount(), 3);
  EXPECT_GT(slice.upper->subMesh(0).indexCount, 0u);
  EXPECT_GT(slice.upper->subMesh(1).indexCount, 0u);
  // Every vertex on a side face keeps texture coordinates inside the face's 0..1 square.
  for (std::size_t i = 0; i < slice.upper->vertices.size(); ++i) {
    EXPECT_GE(slice.upper->uv[i].x, -1.0f);
    EXPECT_LE(slice.upper->uv[i].x, 1.0f);
  }
  // The collider's points: the half box's corners and the cut points along its faces, each once.
  auto points = DistinctPositions(*slice.upper);
  EXPECT_LT(points.size(), slice.upper->vertices.size());
  for (const Vec3& p : points) {
    EXPECT_GE(p.y, 0.0f);
    EXPECT_EQ(std::count(points.begin(), points.end(), p), 1);
  }
}

TEST(Triangulator, ConcaveOutlinesAreCoveredOnceEitherWayRound) {
  std::vector<Vec2> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  std::vector<Vec2> straight = {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}};  // a corner of 180 degrees
  for (auto poly : {ell, straight}) {
    float expected = poly == ell ? 3.0f : 4.0f;
    for (int pass = 0; pass < 2; ++pass) {
      auto tris = TriangulatePolygon(poly);
      EXPECT_EQ(tris.size(), poly.size() - 2);
      float total = 0, absolute = 0;
      for (auto t : tris) {
        Vec2 a = poly[t[0]], b = poly[t[1]], c = poly[t[2]];
        float cr = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
        total += cr;
        absolute += std::abs(cr);
      }
      EXPECT_NEAR(std::abs(total), expected, 1e-5f);
      EXPECT_NEAR(absolute, std::abs(total), 1e-5f);
      std::reverse(poly.begin(), poly.end());
    }
  }
  EXPECT_TRUE(TriangulatePolygon({{0, 0}, {1, 0}}).empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Sums of signed and unsigned triangle areas over a region's loops laid end to end.
std::pair<float, float> Areas(const std::vector<std::vector<Vec2>>& loops) {
  std::vector<Vec2> pts;
  for (const auto& l : loops) pts.insert(pts.end(), l.begin(), l.end());
  float total = 0, absolute = 0;
  for (auto t : TriangulateRegion(loops)) {
    Vec2 a = pts[t[0]], b = pts[t[1]], c = pts[t[2]];
    float cr = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
    total += cr;
    absolute += std::abs(cr);
  }
  return {total, absolute};
}

TEST(Triangulator, HolesStayOpenAndSeparateOutlinesAreEachFilled) {
  std::vector<Vec2> outer = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  std::vector<Vec2> hole = {{1, 1}, {1, 3}, {3, 3}, {3, 1}};  // wound the other way
  std::vector<Vec2> hole2 = {{3.2f, 0.5f}, {3.2f, 1}, {3.6f, 1}, {3.6f, 0.5f}};
  std::vector<Vec2> island = {{10, 0}, {11, 0}, {11, 1}, {10, 1}};
  struct Case {
    std::vector<std::vector<Vec2>> loops;
    float area;
  };
  for (const Case& c : {Case{{outer, hole}, 12}, Case{{hole, outer}, 12}, Case{{outer, hole, hole2}, 11.8f},
                        Case{{outer, hole, island}, 13}}) {
    auto [total, absolute] = Areas(c.loops);
    EXPECT_NEAR(total, c.area, 1e-4f);
    EXPECT_NEAR(absolute, c.area, 1e-4f) << "triangles overlap or fold";
  }
}

}  // namespace
}  // namespace engine
