#pragma once
// What drawing code outside the 3D renderer (the UI) needs from the GPU side: whether anything can be
// drawn at all, the size of the drawable, and textures uploaded on demand. Everything here is safe to
// call headless: it reports "not available" and uploads nothing.
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

class Graphics {
 public:
  /// True while a window's GL context is current on this thread (never headless).
  static bool Available();
  /// The size in pixels of the part of the drawable the game draws in (the play area: the whole
  /// drawable, or its phone-shaped middle in a wide window; the window's size in points may differ).
  static glm::ivec2 DrawableSize();
  /// Draws into the play area: sets the GL viewport to it.
  static void UseViewport();
  /// A scissor rectangle given in play-area pixels.
  static void Scissor(const Rect& clip);
  /// Clears `mask` (GL buffer bits) inside the play area only.
  static void ClearPlayArea(unsigned mask);
  /// Clears the bars beside the play area (if any) to black.
  static void ClearBars();
  /// The GL texture name for `texture`, uploading it first if it was never uploaded or changed since.
  /// Returns 0 when no context is available.
  static unsigned TextureName(const Texture& texture);
  /// A 1 × 1 white texture for untextured drawing.
  static const std::shared_ptr<Texture>& WhiteTexture();
  /// Frees the GPU copy of textures destroyed since the last call (the renderer calls it each frame).
  static void CollectGarbage();

  /// Changes each time a context is made available; GPU names from an older one are stale.
  static std::uint64_t ContextGeneration();

  // Used by the window that owns the context.
  static void SetContext(bool available, glm::ivec2 drawableSize);
  /// The play area's lower-left corner in a drawable of `whole` pixels.
  static void SetPlayArea(glm::ivec2 origin, glm::ivec2 whole);
};

}  // namespace engine
