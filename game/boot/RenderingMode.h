#pragma once

namespace game {

/// A material's blend setup, as the "_Mode" number of the standard shader.
enum class RenderingMode { Opaque = 0, Cutout = 1, Fade = 2, Transparent = 3 };

}  // namespace game
