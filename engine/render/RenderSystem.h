#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/DrawList.h"
#include "engine/render/RendererSet.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

/// Draws every enabled camera of the world in depth order in the render slot, and shows the frame at
/// the end of it (after anything installed later, such as the UI, has drawn on top). Headless — no
/// window — it draws nothing; cameras, materials and draw lists still work.
class RenderSystem : public WorldSystem {
 public:
  /// Takes in the renderers already enabled in `world`.
  explicit RenderSystem(World& world);
  ~RenderSystem() override;

  /// The world's enabled renderers (they add and remove themselves).
  RendererSet& renderers() { return renderers_; }
  const RendererSet& renderers() const { return renderers_; }

  void OnRender() override;
  void OnEndOfFrame() override;

  /// Writes frame `frame` (world frame count) to a PNG at `path` just before it is shown, then calls
  /// `done` with the outcome. Without a window `done` reports that nothing can be captured.
  void CaptureFrame(int frame, std::string path, std::function<void(const Status&)> done);
  /// Counts of the last drawn frame.
  const RenderStats& lastFrameStats() const { return stats_; }
  /// Waits for the GPU after drawing each frame, so timings measure the drawing (benchmarks).
  void SetFinishEachFrame(bool on) { finish_ = on; }

 private:
  World& world_;
  RendererSet renderers_;
  std::unique_ptr<SceneRenderer> renderer_;
  bool initFailed_ = false;
  std::uint64_t rendererContext_ = 0;
  DrawList list_;
  RenderStats stats_;
  bool finish_ = false;
  int captureFrame_ = -1;
  std::string capturePath_;
  std::function<void(const Status&)> captureDone_;
};

}  // namespace engine
