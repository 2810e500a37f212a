/*
 * Builds a tuft of three-sided spikes in code, caches one mesh per strand count and hands it to
 * the piece's mesh filter in Awake.
 */
#include "game/runner/FurTuft.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/TypeOf.h"
#include "engine/render/MeshFilter.h"

namespace game {

ENGINE_DEFINE_COMPONENT(FurTuft)

std::shared_ptr<engine::Mesh> FurTuft::Mesh(int strands) {
  // Clamped before the cache lookup, so 0 and 1 share one entry.
  strands = std::clamp(strands, 1, 32);
  static std::map<int, std::shared_ptr<engine::Mesh>> cache;
  auto& mesh = cache[strands];
  if (mesh) return mesh;
  mesh = std::make_shared<engine::Mesh>();
  const float kPi = engine::math::kPi;
  const float golden = kPi * (3.0f - std::sqrt(5.0f));
  for (int s = 0; s < strands; ++s) {
    // Bases spread over the unit disc on a sunflower spiral; tips lean outwards and vary in length.
    float r = strands == 1 ? 0 : 0.42f * std::sqrt((s + 0.5f) / static_cast<float>(strands));
    float a = golden * static_cast<float>(s);
    engine::Vec3 base{r * std::cos(a), 0, r * std::sin(a)};
    // Lengths lie between 0.75 and 1 in a fixed pattern: s = 0 gives about 0.96 and s = 1 about
    // 0.80.
    float length = 0.75f + 0.25f * std::fmod(0.618f * static_cast<float>(s * 7 + 3), 1.0f);
    engine::Vec3 tip = base * 1.8f + engine::Vec3(0, length, 0);
    const float w = 0.09f;
    // Each spike adds 4 vertices, three around the base and the tip at first + 3, and 3 side faces
    // with no bottom; 7 strands make 28 vertices and 21 triangles.
    auto first = static_cast<std::uint32_t>(mesh->vertices.size());
    for (int k = 0; k < 3; ++k) {
      float b = static_cast<float>(k) / 3.0f * 2.0f * kPi + a;
      engine::Vec3 offset{w * std::sin(b), 0, w * std::cos(b)};
      mesh->vertices.push_back(base + offset);
      mesh->normals.push_back(engine::math::Normalize(offset + engine::Vec3(0, 0.03f, 0)));
    }
    mesh->vertices.push_back(tip);
    mesh->normals.push_back(engine::math::Normalize(tip - base));
    for (std::uint32_t k = 0; k < 3; ++k) {
      mesh->indices.insert(mesh->indices.end(), {first + k, first + 3, first + (k + 1) % 3});
    }
  }
  mesh->RecalculateBounds();
  return mesh;
}

void FurTuft::Awake() {
  if (auto* filter = GetComponent<engine::MeshFilter>()) filter->SetSharedMesh(Mesh(strands));
}

}  // namespace game
