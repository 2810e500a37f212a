#pragma once
// Draws cameras with OpenGL. Internal to the render system; needs a current context.
#include <memory>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlProgram.h"

namespace engine {

class Camera;

struct RenderStats {
  int drawCalls = 0;
  std::size_t instances = 0;
  std::size_t culled = 0;
};

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Builds the programs; fails with the driver's message.
  Status Init();
  /// Clears as the camera asks and draws what `list` holds for it.
  void Draw(const Camera& camera, const DrawList& list, RenderStats& stats);

 private:
  void Clear(const Camera& camera, const Mat4& viewProj);
  void Upload(const Mesh& mesh);
  void ApplyState(const DrawState& state);

  gl::Program scene_;
  gl::Program sky_;
  unsigned instanceVbo_ = 0;
  std::size_t instanceCapacity_ = 0;
  unsigned emptyVao_ = 0;
  std::uint64_t context_ = 0;
};

}  // namespace engine
