#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <tuple>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/EnabledList.h"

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
  /// True when the world-space sphere around the item's bounds touches the volume.
  bool Touches(const DrawItem& item) const {
    Vec3 lo = item.mesh->boundsMin(), hi = item.mesh->boundsMax();
    Vec3 centre = Vec3(item.model * Vec4((lo + hi) * 0.5f, 1.0f));
    float scale = std::max({glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[1])),
                            glm::length(Vec3(item.model[2]))});
    float radius = glm::length(hi - lo) * 0.5f * scale;
    for (const Vec4& p : planes) {
      if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
  }
};

}  // namespace

DrawViewer DrawList::ViewerOf(const Camera& camera) {
  DrawViewer v;
  v.viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
  v.position = camera.transform().position();
  v.cullingMask = camera.cullingMask;
  return v;
}

void DrawList::Build(const DrawViewer& viewer, const World& world) {
  std::vector<Renderer*> mine;
  for (Renderer* r : EnabledList<Renderer>::All()) {
    if (&r->gameObject().world() == &world) mine.push_back(r);
  }
  Build(viewer, mine);
}

void DrawList::Build(const DrawViewer& viewer, const std::vector<Renderer*>& renderers) {
  batches_.clear();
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
    item.model = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(facing) * glm::scale(Mat4(1.0f), Vec3(size));
  }

  using Key = std::tuple<const Mesh*, int, const Material*>;
  std::map<Key, std::size_t> opaque;  // batch index per key
  std::vector<DrawBatch> blended;
  std::unordered_map<const Material*, DrawState> states;  // resolving a state reads several properties
  Frustum frustum(viewer.viewProjection);
  Key lastKey{nullptr, 0, nullptr};
  std::size_t lastBatch = 0;
  for (const DrawItem& item : items_) {
    if (!frustum.Touches(item)) {
      ++culled_;
      continue;
    }
    auto [stateIt, newState] = states.try_emplace(item.material);
    if (newState) stateIt->second = item.material->drawState();
    const DrawState& state = stateIt->second;
    if (state.sortsBackToFront() || item.sprite) {
      DrawBatch b;
      b.mesh = item.mesh;
      b.subMesh = item.subMesh;
      b.material = item.material;
      b.state = state;
      b.models.push_back(item.model);
      b.uvRect = item.uvRect;
      b.tint = item.tint;
      b.texture = item.texture;
      b.sprite = item.sprite;
      b.distance = glm::length(Vec3(item.model[3]) - viewer.position);
      if (state.sortsBackToFront()) {
        blended.push_back(std::move(b));
      } else {
        batches_.push_back(std::move(b));  // sprites in an opaque queue draw in order, unbatched
      }
      continue;
    }
    Key key{item.mesh, item.subMesh, item.material};
    if (key != lastKey || batches_.empty()) {  // runs of the same key are common (fur strands)
      auto [it, fresh] = opaque.try_emplace(key, batches_.size());
      if (fresh) {
        DrawBatch b;
        b.mesh = item.mesh;
        b.subMesh = item.subMesh;
        b.material = item.material;
        b.state = state;
        batches_.push_back(std::move(b));
      }
      lastKey = key;
      lastBatch = it->second;
    }
    batches_[lastBatch].models.push_back(item.model);
  }
  // Opaque batches nearest first within a queue, so the depth test spares the far ones' pixels.
  for (DrawBatch& b : batches_) {
    if (b.sprite) continue;
    float nearest = std::numeric_limits<float>::max();
    for (const Mat4& m : b.models) nearest = std::min(nearest, glm::length(Vec3(m[3]) - viewer.position));
    b.distance = nearest;
  }
  std::stable_sort(batches_.begin(), batches_.end(), [](const DrawBatch& a, const DrawBatch& b) {
    if (a.state.queue != b.state.queue) return a.state.queue < b.state.queue;
    if (a.sprite || b.sprite) return false;
    return a.distance < b.distance;
  });
  std::stable_sort(blended.begin(), blended.end(), [](const DrawBatch& a, const DrawBatch& b) {
    if (a.state.queue != b.state.queue) return a.state.queue < b.state.queue;
    return a.distance > b.distance;
  });
  for (auto& b : blended) batches_.push_back(std::move(b));
}

std::size_t DrawList::instanceCount() const {
  std::size_t n = 0;
  for (const auto& b : batches_) n += b.models.size();
  return n;
}

}  // namespace engine
