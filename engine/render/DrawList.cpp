#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/EnabledList.h"

namespace engine {

namespace {

/// True when the world-space sphere around the item's bounds touches the view volume.
bool Visible(const DrawItem& item, const Mat4& viewProj) {
  Vec3 lo = item.mesh->boundsMin(), hi = item.mesh->boundsMax();
  Vec3 centre = Vec3(item.model * Vec4((lo + hi) * 0.5f, 1.0f));
  float scale = std::max(
      {glm::length(Vec3(item.model[0])), glm::length(Vec3(item.model[1])), glm::length(Vec3(item.model[2]))});
  float radius = glm::length(hi - lo) * 0.5f * scale;
  // Planes of the clip volume -w <= x, y, z <= w, read from the matrix rows.
  Mat4 m = glm::transpose(viewProj);
  const Vec4 planes[6] = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (const Vec4& p : planes) {
    float len = glm::length(Vec3(p));
    if (len <= 0) continue;
    if ((glm::dot(Vec3(p), centre) + p.w) / len < -radius) return false;
  }
  return true;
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

  using Key = std::tuple<const Mesh*, int, const Material*>;
  std::map<Key, std::size_t> opaque;  // batch index per key
  std::vector<DrawBatch> blended;
  for (const DrawItem& item : items_) {
    if (!Visible(item, viewer.viewProjection)) {
      ++culled_;
      continue;
    }
    DrawState state = item.material->drawState();
    if (state.sortsBackToFront() || item.sprite) {
      DrawBatch b;
      b.mesh = item.mesh;
      b.subMesh = item.subMesh;
      b.material = item.material;
      b.state = state;
      b.models.push_back(item.model);
      b.uvRect = item.uvRect;
      b.tint = item.tint;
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
    auto [it, fresh] = opaque.try_emplace(key, batches_.size());
    if (fresh) {
      DrawBatch b;
      b.mesh = item.mesh;
      b.subMesh = item.subMesh;
      b.material = item.material;
      b.state = state;
      batches_.push_back(std::move(b));
    }
    batches_[it->second].models.push_back(item.model);
  }
  std::stable_sort(batches_.begin(), batches_.end(),
                   [](const DrawBatch& a, const DrawBatch& b) { return a.state.queue < b.state.queue; });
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
