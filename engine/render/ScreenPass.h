#pragma once
// What every screen-pixel program shares: the vertex stage, with positions in pixels (origin lower left)
// mapped to clip space by the `uScreen` uniform and the texture coordinate and colour passed on as `vUv`
// and `vColor`, and the drawing state of a pass over the whole drawable.
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

/// The shader source for attributes aPos, aUv, aColor at locations 0 to 2; a non-empty `extraVec2` (say
/// "Overlay") adds a vec2 attribute a<extra> at location 3, passed on as v<extra>.
std::string ScreenVertexShader(std::string_view extraVec2 = {});

/// Draws into the play area (Graphics::UseViewport) with depth test, depth writes and culling off,
/// straight-alpha blending on; returns the drawable's size in pixels (for `uScreen`). Needs a current
/// context.
Vec2 BeginScreenPass();

}  // namespace engine
