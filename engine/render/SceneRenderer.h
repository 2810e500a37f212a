#pragma once
// Draws cameras with OpenGL. Internal to the render system; needs a current context.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlProgram.h"
#include "engine/render/ScenePrograms.h"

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
  void Clear(const Camera& camera);
  void DrawSky(const Camera& camera, const Mat4& viewProj);
  void Upload(const Mesh& mesh);
  void ApplyState(const DrawState& state);
  void PrepareFrame(const Camera& camera, const Mat4& viewProj);
  void UploadInstances(const DrawList& list);
  void UploadReplica(const Mesh& mesh, int subMesh, std::size_t copies);
  unsigned VariantOf(const DrawBatch& batch) const;
  gl::Program* UseVariant(unsigned variantBits);

  /// What every program of one camera's pass reads.
  struct FrameUniforms {
    Mat4 viewProj{1.0f};
    Vec3 cameraPos{0}, lightDir{0, -1, 0}, lightColor{0}, ambient{0}, fogColor{0};
    Vec2 fogEndScale{0};
    float fogStart = 0;
    bool fog = false;
  };
  FrameUniforms frame_;
  std::uint64_t frameStamp_ = 0;
  std::array<std::uint64_t, SceneVariant::kCount> frameOf_{};  // stamp each variant's uniforms were set at
  gl::Program* current_ = nullptr;
  std::array<unsigned, 3> instanceVbos_{};
  std::array<std::size_t, 3> instanceCapacity_{};
  std::array<unsigned, 3> instanceTextures_{};  // each instance buffer as a buffer texture
  std::size_t nextVbo_ = 0;
  std::vector<std::size_t> instanceOffsets_;  // first instance of each batch in instanceData_
  std::vector<Mat4> instanceData_;
  unsigned emptyVao_ = 0;
  std::uint64_t context_ = 0;
};

}  // namespace engine
