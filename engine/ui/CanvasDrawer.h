#pragma once
// Draws the root canvases over the frame with GL: every graphic's quads, batched by texture, in
// draw order, clipped by RectMask2D, faded by canvas groups; hole-shader images with their own
// program. Only called when a GL context is available.
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/ScreenQuadBatch.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class Graphic;
class Material;
class Transform;

class CanvasDrawer {
 public:
  CanvasDrawer();
  ~CanvasDrawer();
  /// Draws the canvases in the order given (bottom first).
  void Draw(const std::vector<Canvas*>& canvases);
  /// Quads drawn in the last Draw.
  std::size_t lastQuadCount() const { return lastQuads_; }

 private:
  void DrawTree(Transform& t, std::optional<Rect> clip);
  void DrawGraphic(const Graphic& g, std::optional<Rect> clip);
  void DrawHoles(const std::vector<ScreenVertex>& verts, const std::vector<Vec2>& overlay, const Texture* texture,
                 const Material& material, std::optional<Rect> clip);

  ScreenQuadBatch batch_;
  UiMesh mesh_;
  Vec2 toDrawable_{1, 1};
  std::size_t lastQuads_ = 0;
  struct HoleGpu;
  std::unique_ptr<HoleGpu> hole_;
};

}  // namespace engine
