/*
 * Records where its object has been and turns that history into a camera-facing ribbon mesh.
 * LateUpdate drops expired points and appends new ones at the back, so points_ stays sorted oldest
 * first; CollectDrawItems only reads them and refills the mesh from scratch. Both measure age
 * against Time::time(), and age divided by time drives width and colour.
 */
#include "engine/fx/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(TrailRenderer)

void TrailRenderer::Clear() { points_.clear(); }

Vec3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0);
  return points_[index].position;
}

float TrailRenderer::WidthAt(int index) const {
  if (index < 0 || index >= positionCount() || !(time > 0)) return 0;
  // With time 5, widths 1 to 0 and a point laid 2 seconds ago, u is 0.4 and the width 0.6.
  float age = static_cast<float>(Time::time() - points_[index].time);
  float u = math::Clamp01(age / time);
  return startWidth + (endWidth - startWidth) * u;
}

void TrailRenderer::OnEnable() {
  Super::OnEnable();
  points_.clear();
}

void TrailRenderer::LateUpdate() {
  const double now = Time::time();
  std::erase_if(points_, [&](const TrailPoint& p) { return now - p.time >= time; });
  if (emitting) {
    Vec3 here = transform().position();
    // Distance is measured from the last point laid, not from the last frame, so slow movement
    // adds up until it reaches the threshold.
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance) {
      points_.push_back({here, now});
      laidAny_ = true;
    }
  }
  // laidAny_ keeps an object that has not laid its first point from being destroyed at once.
  if (autodestruct && laidAny_ && points_.empty()) gameObject().world().Destroy(&gameObject());
}

void TrailRenderer::CollectDrawItems(std::vector<DrawItem>& out) const {
  if (points_.empty() || !(time > 0)) return;
  std::vector<Vec3> path;
  std::vector<float> ages;
  const double now = Time::time();
  for (const TrailPoint& p : points_) {
    path.push_back(p.position);
    ages.push_back(math::Clamp01(static_cast<float>(now - p.time) / time));
  }
  Vec3 here = transform().position();
  // Joins the ribbon to the object between laid points; skipped when the object sits on the newest
  // one, which would add a segment of almost no length.
  if (glm::distance(path.back(), here) > 1e-4f) {
    path.push_back(here);
    ages.push_back(0);
  }
  if (path.size() < 2) return;

  const Camera* camera = Camera::main();
  const Vec3 eye = camera ? camera->transform().position() : here + Vec3(0, 10, 0);
  if (!ribbon_) ribbon_ = std::make_shared<Mesh>();
  Mesh& m = *ribbon_;
  m.vertices.clear();
  m.normals.clear();
  m.uv.clear();
  m.colors.clear();
  m.indices.clear();
  const std::size_t n = path.size();
  for (std::size_t i = 0; i < n; ++i) {
    Vec3 along = path[std::min(i + 1, n - 1)] - path[i > 0 ? i - 1 : 0];
    // Perpendicular to both the path and the line of sight, so the strip turns its flat side to
    // the camera. The product vanishes when the two are parallel, hence the fallback axis.
    Vec3 side = glm::cross(along, eye - path[i]);
    float len = glm::length(side);
    side = len > 1e-6f ? side / len : Vec3(1, 0, 0);
    float u = ages[i];
    float half = 0.5f * (startWidth + (endWidth - startWidth) * u);
    Color c{math::Lerp(startColor.r, endColor.r, u), math::Lerp(startColor.g, endColor.g, u),
            math::Lerp(startColor.b, endColor.b, u), math::Lerp(startColor.a, endColor.a, u)};
    Vec3 normal = glm::normalize(eye - path[i] + Vec3(0, 1e-4f, 0));
    for (float s : {-1.0f, 1.0f}) {
      m.vertices.push_back(path[i] + side * (half * s));
      m.normals.push_back(normal);
      m.uv.push_back({u, s < 0 ? 0.0f : 1.0f});
      m.colors.push_back(c);
    }
    if (i + 1 < n) {
      // Point i owns vertices 2i and 2i+1; for i = 0 the two triangles are 0,1,3 and 0,3,2.
      auto a = static_cast<std::uint32_t>(2 * i);
      m.indices.insert(m.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
  }
  m.RecalculateBounds();
  m.MarkChanged();

  DrawItem item;
  item.mesh = ribbon_.get();
  item.material =
      materials_.empty() || !materials_[0] ? SpriteRenderer::DefaultMaterial().get() : materials_[0].get();
  item.sprite = true;  // blended, seen from both sides, coloured by its vertices
  out.push_back(item);
}

}  // namespace engine
