#include "app/demo/DemoFur.h"

#include <cmath>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"

namespace demo {

ENGINE_DEFINE_COMPONENT(DemoFur)

namespace {
std::shared_ptr<engine::Mesh> StrandMesh() {
  // One triangle from y = 0 to 1, across x, that the material turns about y to face the viewer: a
  // strand that never shows its edge, for a third of a three-sided spike's triangles (there are
  // thousands of strands on a software renderer). Scaling y sets the length. The normals lean out to
  // the blade's sides, so it shades like a rounded strand.
  static const std::shared_ptr<engine::Mesh> mesh = [] {
    auto m = std::make_shared<engine::Mesh>();
    m->vertices = {{-0.5f, 0, 0}, {0.5f, 0, 0}, {0, 1, 0}};
    m->normals = {engine::math::Normalize(engine::Vec3(-0.3f, 0.9f, -0.3f)),
                  engine::math::Normalize(engine::Vec3(0.3f, 0.9f, -0.3f)),
                  {0, 1, 0}};
    m->indices = {0, 2, 1};  // clockwise seen from the front (-z)
    m->RecalculateBounds();
    return m;
  }();
  return mesh;
}
}  // namespace

void DemoFur::Awake() { Regrow(count); }

int DemoFur::strandCount() const { return transform().childCount(); }

void DemoFur::Regrow(int n) {
  for (int i = transform().childCount() - 1; i >= 0; --i) {
    gameObject().world().DestroyImmediate(&transform().GetChild(i)->gameObject());
  }
  count = n;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  float half = std::max(0.0f, capsuleHeight * 0.5f - capsuleRadius);
  // Area of the side versus the caps, so strands spread evenly over the skin.
  float side = 2.0f * engine::math::kPi * capsuleRadius * (2.0f * half);
  float caps = 4.0f * engine::math::kPi * capsuleRadius * capsuleRadius;
  auto strand = StrandMesh();
  for (int i = 0; i < n; ++i) {
    engine::Vec3 normal, pos;
    if (unit(rng) * (side + caps) < side) {
      float a = unit(rng) * 2.0f * engine::math::kPi;
      normal = {std::sin(a), 0, std::cos(a)};
      pos = normal * capsuleRadius + engine::Vec3(0, (unit(rng) * 2.0f - 1.0f) * half, 0);
    } else {
      float z = unit(rng) * 2.0f - 1.0f, a = unit(rng) * 2.0f * engine::math::kPi;
      float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
      normal = {r * std::cos(a), z, r * std::sin(a)};
      pos = normal * capsuleRadius + engine::Vec3(0, normal.y >= 0 ? half : -half, 0);
    }
    // Lean every strand a little down and back, as fur on a runner would.
    engine::Vec3 dir = engine::math::Normalize(normal + engine::Vec3(0, -0.35f, -0.25f) * (0.5f + unit(rng)));
    engine::GameObject* go = gameObject().world().CreateGameObject("strand", &transform());
    go->transform().SetLocalPosition(pos);
    go->transform().SetLocalRotation(engine::math::FromToRotation(engine::math::kUp, dir));
    float len = strandLength * (0.7f + 0.6f * unit(rng));
    go->transform().SetLocalScale({strandWidth, len, strandWidth});
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(strand);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material.shared());
  }
}

}  // namespace demo
