#pragma once
#include <array>
#include <memory>

#include "engine/core/FieldCodecFwd.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveType { None, Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

template <>
struct EnumNames<PrimitiveType> {
  static constexpr std::array names = {"None",     "Box",  "Sphere", "Capsule",
                                       "Cylinder", "Cone", "Plane",  "Quad"};
};

/// Procedural meshes in unit sizes, centred on the origin unless noted:
/// Box 1 × 1 × 1; Sphere diameter 1; Capsule and Cylinder diameter 1, height 2 along Y; Cone base
/// diameter 1 at y = 0, apex at y = 1; Plane 10 × 10 in XZ facing +Y; Quad 1 × 1 in XY facing -Z
/// (towards a camera looking along +Z), texture coordinates 0..1 from its lower-left corner.
class Primitives {
 public:
  /// The shared mesh of a primitive (built once); null for None.
  static std::shared_ptr<Mesh> Get(PrimitiveType type);

  static std::shared_ptr<Mesh> Box(Vec3 size = {1, 1, 1});
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                       int capRings = 8);
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
  static std::shared_ptr<Mesh> Plane(float size = 10.0f, int cells = 10);
  static std::shared_ptr<Mesh> Quad();
};

}  // namespace engine
