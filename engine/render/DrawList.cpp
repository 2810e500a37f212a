#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {

/// The six planes of the clip volume -w <= x, y, z <= w in world space, normalised.
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& viewProj) {
    Mat4 m = glm::transpose(viewProj);
    const Vec4 raw[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (int i = 0; i < 6; ++i) {
      float len = glm::length(Vec3(raw[i]));
      planes[i] = len > 0 ? raw[i] / len : Vec4(0, 0, 0, 1);
    }
  }
  /// True when the world-space sphere touches the volume.
  bool Touches(const Vec3& centre, float radius) const {
    for (const Vec4& p : planes) {
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
  }
};

/// A world-space sphere around the item's bounds.
void BoundingSphere(const DrawItem& item, Vec3& centre, float& radius) {
  Vec3 lo = item.mesh->boundsMin(), hi = item.mesh->boundsMax();
  centre = Vec3(item.model * Vec4((lo + hi) * 0.5f, 1.0f));
  // Squared lengths compared first: one square root instead of three.
  float scale2 = std::max({glm::dot(Vec3(item.model[0]), Vec3(item.model[0])),
                           glm::dot(Vec3(item.model[1]), Vec3(item.model[1])),
                           glm::dot(Vec3(item.model[2]), Vec3(item.model[2]))});
  radius = glm::length(hi - lo) * 0.5f * std::sqrt(scale2);
}

/// Distance from the viewer; a position that is not a number sorts as far away, so the order stays a
/// strict weak ordering.
float Distance(const Vec3& position, const Vec3& viewer) {
  float d = glm::length(position - viewer);
  return std::isnan(d) ? std::numeric_limits<float>::max() : d;
}

// Whether the instance's up axis points away from `viewer` by more than the cosine `limit`.
bool FacesAway(const DrawItem& item, const Vec3& viewer, float limit) {
  const Vec3 up(item.model[1]);
  const Vec3 toViewer = viewer - Vec3(item.model[3]);
  const float lengths = glm::length(up) * glm::length(toViewer);
  return lengths > 1e-12f && glm::dot(up, toViewer) < limit * lengths;
}
}  // namespace

DrawViewer DrawList::ViewerOf(const Camera& camera) {
  DrawViewer v;
  v.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  v.position = camera.transform().position();
  v.cullingMask = camera.cullingMask;
  return v;
}

void DrawList::Build(const DrawViewer& viewer, const World& world) {
  if (const auto* system = world.GetSystem<RenderSystem>()) {
    Build(viewer, system->renderers().all());
    return;
  }
  // A world without a render system (headless tests) has its renderers found by walking it.
  Build(viewer, world.FindObjectsOfType<Renderer>());
}

bool DrawList::DrawsBefore(const DrawBatch& a, const DrawBatch& b) {
  if (a.state.queue != b.state.queue) return a.state.queue < b.state.queue;
  if (a.distance != b.distance) {
    // Opaque things nearest first (the depth test then spares the far ones' pixels), blended ones
    // back to front.
    return a.state.sortsBackToFront() ? a.distance > b.distance : a.distance < b.distance;
  }
  return a.order < b.order;
}

void DrawList::Collect(const DrawViewer& viewer, const std::vector<Renderer*>& renderers) {
  items_.clear();
  culled_ = 0;
  for (const Renderer* r : renderers) {
    if (!r->isActiveAndEnabled()) continue;
    if ((viewer.cullingMask & (1 << r->gameObject().layer())) == 0) continue;
    r->CollectDrawItems(items_);
  }
  for (DrawItem& item : items_) {
    if (!item.billboard) continue;
    Vec3 position(item.model[3]);
    float size = glm::length(Vec3(item.model[0]));
    Vec3 away = position - viewer.position;
    Quat facing = glm::length(away) > 1e-6f ? math::LookRotation(away) : Quat(1, 0, 0, 0);
    item.model =
        glm::translate(Mat4(1.0f), position) * glm::mat4_cast(facing) * glm::scale(Mat4(1.0f), Vec3(size));
  }
}

DrawBatch& DrawList::NewBatch(const DrawItem& item, const DrawState& state) {
  DrawBatch& b = batches_.emplace_back();
  if (!spare_.empty()) {  // instance storage of earlier frames, kept so big batches allocate once
    b.models = std::move(spare_.back());
    spare_.pop_back();
  }
  b.mesh = item.mesh;
  b.subMesh = item.subMesh;
  b.material = item.material;
  b.state = state;
  b.order = batches_.size() - 1;
  b.distance = std::numeric_limits<float>::max();
  return b;
}

void DrawList::Build(const DrawViewer& viewer, const std::vector<Renderer*>& renderers) {
  for (DrawBatch& b : batches_) {
    b.models.clear();
    spare_.push_back(std::move(b.models));
  }
  batches_.clear();
  Collect(viewer, renderers);

  opaque_.clear();
  Frustum frustum(viewer.viewProjection);
  const Material* lastMaterial = nullptr;
  DrawState state;
  Key lastKey{nullptr, 0, nullptr};
  std::size_t lastBatch = 0;
  for (const DrawItem& item : items_) {
    Vec3 centre;
    float radius;
    BoundingSphere(item, centre, radius);
    if (!frustum.Touches(centre, radius)) {
      ++culled_;
      continue;
    }
    if (item.material != lastMaterial) {  // resolving a state reads several properties
      lastMaterial = item.material;
      state = item.material->drawState();
    }
    if (state.facingCull >= -1 && FacesAway(item, viewer.position, state.facingCull)) {
      ++culled_;
      continue;
    }
    float reach = Distance(centre, viewer.position) + radius;
    float distance = Distance(Vec3(item.model[3]), viewer.position);
    if (state.sortsBackToFront() || item.sprite) {
      // Sprites in an opaque queue are not batched either: each has its own rectangle and tint.
      DrawBatch& b = NewBatch(item, state);
      b.models.push_back(item.model);
      b.uvRect = item.uvRect;
      b.tint = item.tint;
      b.texture = item.texture;
      b.sprite = item.sprite;
      b.distance = distance;
      b.reach = reach;
      lastKey = {nullptr, 0, nullptr};
      continue;
    }
    Key key{item.mesh, item.subMesh, item.material};
    if (key != lastKey || batches_.empty()) {  // runs of the same key are common (fur strands)
      auto [it, fresh] = opaque_.try_emplace(key, batches_.size());
      if (fresh) NewBatch(item, state);
      lastKey = key;
      lastBatch = it->second;
    }
    DrawBatch& b = batches_[lastBatch];
    b.models.push_back(item.model);
    b.distance = std::min(b.distance, distance);  // an opaque batch sorts by its nearest instance
    b.reach = std::max(b.reach, reach);
  }
  std::sort(batches_.begin(), batches_.end(), DrawsBefore);
}

std::size_t DrawList::instanceCount() const {
  std::size_t n = 0;
  for (const auto& b : batches_) n += b.models.size();
  return n;
}

}  // namespace engine
