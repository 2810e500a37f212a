#include "engine/fx/TrailRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(TrailRenderer)

void TrailRenderer::Clear() { points_.clear(); }

Vec3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vec3(0);
  return points_[index].position;
}

float TrailRenderer::WidthAt(int index) const {
  if (index < 0 || index >= positionCount() || !(time > 0)) return 0;
  float age = static_cast<float>(Time::time() - points_[index].time);
  float u = math::Clamp01(age / time);
  return startWidth + (endWidth - startWidth) * u;
}

void TrailRenderer::OnEnable() { points_.clear(); }

void TrailRenderer::LateUpdate() {
  const double now = Time::time();
  std::erase_if(points_, [&](const TrailPoint& p) { return now - p.time >= time; });
  if (emitting) {
    Vec3 here = transform().position();
    if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance) {
      points_.push_back({here, now});
      laidAny_ = true;
    }
  }
  if (autodestruct && laidAny_ && points_.empty()) gameObject().world().Destroy(&gameObject());
}

}  // namespace engine
