#pragma once
// Textured, tinted quads in screen pixels (origin lower left), drawn over whatever the cameras drew,
// in the order they were added. The UI fills one of these each frame in its OnRender.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

struct ScreenVertex {
  Vec2 position;  // screen pixels, origin lower left
  Vec2 uv;        // 0..1 texture coordinates, (0, 0) lower left
  Color color;    // multiplied with the texture; straight (not premultiplied) alpha
};

class ScreenQuadBatch {
 public:
  ScreenQuadBatch();
  ~ScreenQuadBatch();
  ScreenQuadBatch(const ScreenQuadBatch&) = delete;
  ScreenQuadBatch& operator=(const ScreenQuadBatch&) = delete;

  /// Drops everything added since the last Flush.
  void Clear();
  /// Adds a quad with corners in order lower-left, upper-left, upper-right, lower-right.
  /// A null texture draws flat colour.
  void AddQuad(const Texture* texture, const ScreenVertex corners[4]);
  /// An axis-aligned rectangle showing `uv` of `texture` tinted by `color`.
  void AddRect(const Texture* texture, Rect screen, Rect uv, Color color);
  /// Quads added after this are clipped to `pixels` (nullopt: no clipping).
  void SetClip(std::optional<Rect> pixels);
  /// Number of quads waiting to be drawn.
  std::size_t quadCount() const { return vertices_.size() / 4; }
  /// Draws and clears. Headless (no context) it only clears.
  void Flush();

 private:
  struct Run {
    const Texture* texture;
    std::optional<Rect> clip;
    std::size_t firstQuad;
    std::size_t quads;
  };
  std::vector<ScreenVertex> vertices_;
  std::vector<Run> runs_;
  std::optional<Rect> clip_;
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::size_t iboQuads_ = 0;
  std::uint64_t context_ = 0;  // Graphics::ContextGeneration() of the buffers
};

}  // namespace engine
