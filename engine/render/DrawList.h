#pragma once
// What one camera draws this frame, in drawing order: opaque things grouped into instanced batches
// (same mesh, sub-mesh and material), then blended things one by one from back to front.
#include <map>
#include <tuple>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;
class World;

struct DrawBatch {
  const Mesh* mesh = nullptr;
  int subMesh = 0;
  const Material* material = nullptr;
  DrawState state;
  std::vector<Mat4> models;  // one per instance
  Vec4 uvRect{0, 0, 1, 1};
  Color tint{1, 1, 1, 1};
  const Texture* texture = nullptr;  // overrides the material's main texture (sprites)
  bool sprite = false;
  float distance =
      0;  // from the camera: blended ones back to front, opaque ones (nearest instance) front to back
  float reach = 0;        // farthest any instance's bounds reach from the camera (fog spares nearer batches)
  std::size_t order = 0;  // when first met while collecting: the last key of the drawing order
};

struct DrawViewer {
  Mat4 viewProjection{1.0f};
  Vec3 position{0};
  int cullingMask = -1;
};

class DrawList {
 public:
  /// The viewer of a camera (its pose, projection and culling mask).
  static DrawViewer ViewerOf(const Camera& camera);
  /// Rebuilds the list from the enabled renderers of `world` that the viewer can see.
  void Build(const DrawViewer& viewer, const World& world);
  /// Same from an explicit set of renderers (tests).
  void Build(const DrawViewer& viewer, const std::vector<Renderer*>& renderers);

  const std::vector<DrawBatch>& batches() const { return batches_; }
  /// Instances over all batches.
  std::size_t instanceCount() const;
  /// Items dropped because they were outside the view.
  std::size_t culledCount() const { return culled_; }
  /// The drawing order: by queue, then by distance (nearest first when opaque, farthest first when
  /// blended), then in the order first met.
  static bool DrawsBefore(const DrawBatch& a, const DrawBatch& b);

 private:
  using Key = std::tuple<const Mesh*, int, const Material*>;
  void Collect(const DrawViewer& viewer, const std::vector<Renderer*>& renderers);
  DrawBatch& NewBatch(const DrawItem& item, const DrawState& state);

  std::vector<DrawBatch> batches_;
  std::vector<DrawItem> items_;
  std::map<Key, std::size_t> opaque_;     // batch index per key
  std::vector<std::vector<Mat4>> spare_;  // instance storage of earlier frames
  std::size_t culled_ = 0;
};

}  // namespace engine
