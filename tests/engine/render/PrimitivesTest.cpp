// Procedural meshes: sizes as documented, unit normals, and every triangle facing outwards (the
// renderer culls back faces, so a flipped triangle is a hole in the picture).
#include <gtest/gtest.h>

#include "engine/render/Primitives.h"

namespace engine {
namespace {

// Checks the built-in shapes and a mesh put together by hand. Each Shape row gives a primitive and
// its expected bounds, and the parameterised test runs once per row over the whole triangle list.
// The flat shapes, which have no inside, get a separate test against a fixed direction, and the
// last test covers what Mesh derives from its own vertices and indices.
struct Shape {
  PrimitiveType type;
  Vec3 min, max;
  bool closed;  // every triangle faces away from the centre of its bounds
};

class PrimitiveShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveShapes, BoundsNormalsAndWinding) {
  const Shape& s = GetParam();
  auto mesh = Primitives::Get(s.type);
  ASSERT_NE(mesh, nullptr);
  const char* name = EnumNames<PrimitiveType>::names[static_cast<int>(s.type)];
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(mesh->boundsMin()[i], s.min[i], 1e-4f) << name << " axis " << i;
    EXPECT_NEAR(mesh->boundsMax()[i], s.max[i], 1e-4f) << name << " axis " << i;
  }
  // One normal and one uv per vertex lets the loops below use a vertex index on either array.
  ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
  ASSERT_EQ(mesh->uv.size(), mesh->vertices.size());
  ASSERT_EQ(mesh->indices.size() % 3, 0u);
  for (const Vec3& n : mesh->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f) << name;
  Vec3 centre = (mesh->boundsMin() + mesh->boundsMax()) * 0.5f;
  // Counted rather than asserted, so a bad mesh gives one failure with a total; a triangle of a
  // closed shape can add two.
  int wrong = 0;
  for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
    ASSERT_LT(mesh->indices[i + 2], mesh->vertices.size());
    Vec3 a = mesh->vertices[mesh->indices[i]], b = mesh->vertices[mesh->indices[i + 1]],
         c = mesh->vertices[mesh->indices[i + 2]];
    Vec3 face = glm::cross(b - a, c - a);
    // The sum of the three corner normals stands for the surface direction, which also works on
    // curved sides where the corners differ.
    Vec3 n = mesh->normals[mesh->indices[i]] + mesh->normals[mesh->indices[i + 1]] +
             mesh->normals[mesh->indices[i + 2]];
    // Zero counts as wrong too, so a triangle without area is caught.
    if (glm::dot(face, n) <= 0) ++wrong;
    // This catches a mesh whose winding and normals are both flipped and so agree with each other.
    // In a flat shape the centre lies in the triangle's own plane, the product is 0, and the check
    // would fail, hence the closed flag.
    if (s.closed && glm::dot(face, (a + b + c) / 3.0f - centre) <= 0) ++wrong;
  }
  EXPECT_EQ(wrong, 0) << name << ": triangles facing the wrong way";
}

INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveShapes,
    ::testing::Values(Shape{PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      Shape{PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      Shape{PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      Shape{PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      Shape{PrimitiveType::Cone, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, true},
                      Shape{PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}, false},
                      Shape{PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false}),
    [](const auto& info) {
      // The enum name becomes the test's suffix, so a failing shape can be read from the test
      // name.
      return std::string(EnumNames<PrimitiveType>::names[static_cast<int>(info.param.type)]);
    });

TEST(Primitives, FlatOnesFaceTheWayDocumented) {
  auto plane = Primitives::Get(PrimitiveType::Plane);
  auto quad = Primitives::Get(PrimitiveType::Quad);
  for (auto [mesh, facing] : {std::pair{plane, Vec3(0, 1, 0)}, std::pair{quad, Vec3(0, 0, -1)}}) {
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
      Vec3 a = mesh->vertices[mesh->indices[i]], b = mesh->vertices[mesh->indices[i + 1]],
           c = mesh->vertices[mesh->indices[i + 2]];
      EXPECT_GT(glm::dot(glm::cross(b - a, c - a), facing), 0.0f);
    }
  }
  EXPECT_EQ(Primitives::Get(PrimitiveType::None), nullptr);
  // Compares pointers: two requests must give the same mesh object.
  EXPECT_EQ(Primitives::Get(PrimitiveType::Box), Primitives::Get(PrimitiveType::Box)) << "shared, built once";
}

TEST(Mesh, CodeBuiltMeshGetsNormalsBoundsAndSubMeshes) {
  Mesh m;
  // The fifth vertex belongs to no triangle; it is there for the normal and bounds checks below.
  m.vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 2}};
  m.indices = {0, 1, 2, 0, 2, 3};
  m.RecalculateNormals();
  m.RecalculateBounds();
  // First triangle: (0,1,0) cross (1,1,0) gives (0,0,-1).
  EXPECT_EQ(m.normals[0], Vec3(0, 0, -1)) << "clockwise seen from -Z faces -Z";
  EXPECT_EQ(m.normals[4], Vec3(0, 0, 0)) << "an unused vertex has no normal";
  // Bounds cover every vertex, used or not: the 2 in z comes from the fifth one.
  EXPECT_EQ(m.boundsMax(), Vec3(1, 1, 2));
  // With subMeshes empty, the mesh reports one part spanning all six indices.
  EXPECT_EQ(m.subMeshCount(), 1);
  EXPECT_EQ(m.subMesh(0).indexCount, 6u);
  // Each entry is a first index and an index count, so this makes one part per triangle.
  m.subMeshes = {{0, 3}, {3, 3}};
  EXPECT_EQ(m.subMeshCount(), 2);
  EXPECT_EQ(m.subMesh(1).firstIndex, 3u);
  auto before = m.version();
  m.MarkChanged();
  EXPECT_NE(m.version(), before);
}

}  // namespace
}  // namespace engine
