#pragma once
// The recent path of its object as a strip of points, for the renderer to draw. Points are recorded
// in the late updates (after everything has moved this frame) and dropped `time` seconds after they were
// laid; scaled game time.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

struct TrailPoint {
  Vec3 position{0};  // world space
  double time = 0;   // game time when it was laid
};

class TrailRenderer : public Renderer {
  ENGINE_COMPONENT(TrailRenderer, Renderer)
 public:
  float time = 5;  // seconds a point lives
  float startWidth = 1;
  float endWidth = 0;
  Color startColor;
  Color endColor;
  float minVertexDistance = 0.1f;  // a point is laid once the object has moved this far
  bool emitting = true;
  bool autodestruct = false;  // destroy the object once it stood still and the trail has gone

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("time", &TrailRenderer::time);
    f.Add("startWidth", &TrailRenderer::startWidth);
    f.Add("endWidth", &TrailRenderer::endWidth);
    f.Add("startColor", &TrailRenderer::startColor);
    f.Add("endColor", &TrailRenderer::endColor);
    f.Add("minVertexDistance", &TrailRenderer::minVertexDistance);
    f.Add("emitting", &TrailRenderer::emitting);
    f.Add("autodestruct", &TrailRenderer::autodestruct);
  }

  /// Forgets every point; the trail starts again from where the object is.
  void Clear();
  /// Oldest first.
  const std::vector<TrailPoint>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vec3 GetPosition(int index) const;
  /// Width at a point: startWidth at the newest end, endWidth at the oldest, linear by age.
  float WidthAt(int index) const;

  /// A ribbon through the points and the object's position, turned towards the main camera, its width
  /// and colour running from the start values at the object to the end values at the oldest point.
  void CollectDrawItems(std::vector<DrawItem>& out) const override;

  void OnEnable() override;
  void LateUpdate() override;

 private:
  std::vector<TrailPoint> points_;
  bool laidAny_ = false;
  mutable std::shared_ptr<Mesh> ribbon_;  // rebuilt whenever it is drawn
};

}  // namespace engine
