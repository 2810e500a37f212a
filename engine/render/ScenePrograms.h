#pragma once
// The scene's drawing programs, one variant per feature set a material needs, compiled on first use
// and kept for the life of the GL context. Internal to engine/render; needs a current context.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Result.h"
#include "engine/render/GlProgram.h"

namespace engine {

/// What a scene draw needs from its program; each set bit compiles code in, an unset one leaves it out.
struct SceneVariant {
  enum Bit : unsigned {
    kLit = 1u << 0,          // vertex-lit by the directional light and the ambient colour
    kTextured = 1u << 1,     // samples a texture (otherwise the colour alone, no fetch)
    kFog = 1u << 2,          // distance fog (offset from the camera per vertex, its length per pixel)
    kRing = 1u << 3,         // cut to a ring sector by "_Angle"
    kAlphaTest = 1u << 4,    // drops fragments below the cutoff alpha
    kPremultiply = 1u << 5,  // colour multiplied by alpha before blending
    kPulled = 1u << 6,       // many copies of a small mesh in one plain draw, matrices read by vertex id
    kFaceViewer = 1u << 7,   // a blade turned about its own axis to face the viewer
  };
  static constexpr unsigned kCount = 1u << 8;
};

class ScenePrograms {
 public:
  /// The programs of the current context (a new context starts an empty set).
  static ScenePrograms& Current();

  /// The scene program for `variantBits`, built the first time it is asked for; null when it failed
  /// to build (the failure is logged once).
  gl::Program* Scene(unsigned variantBits);
  /// The sky gradient program (null when it failed to build).
  gl::Program* Sky();
  /// Variants built so far in this context (a cold start compiles only what it draws).
  int builtCount() const;

 private:
  std::array<std::unique_ptr<gl::Program>, SceneVariant::kCount> scene_;
  std::array<bool, SceneVariant::kCount> failed_{};
  std::unique_ptr<gl::Program> sky_;
  bool skyFailed_ = false;
};

}  // namespace engine
