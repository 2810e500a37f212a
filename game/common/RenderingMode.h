#pragma once
// A material's blend setup and the switch between setups.

namespace engine {
class Material;
}

namespace game {

/// A material's blend setup, as the "_Mode" number of the standard shader.
enum class RenderingMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

struct RenderingModeSwitch {
  /// Switches `material` to a blend setup: "_Mode", the "RenderType" tag, "_SrcBlend", "_DstBlend",
  /// "_ZWrite", the three alpha keywords and the render queue. A number outside the four modes only
  /// sets "_Mode".
  static void SetRenderingMode(engine::Material& material, RenderingMode blendMode);
};

}  // namespace game
