#pragma once
// The vertex stage every screen-pixel program shares: positions in pixels (origin lower left) mapped to clip
// space by the `uScreen` uniform, with the texture coordinate and colour passed on as `vUv` and `vColor`.
#include <string>
#include <string_view>

namespace engine {

/// The shader source for attributes aPos, aUv, aColor at locations 0 to 2; a non-empty `extraVec2` (say
/// "Overlay") adds a vec2 attribute a<extra> at location 3, passed on as v<extra>.
std::string ScreenVertexShader(std::string_view extraVec2 = {});

}  // namespace engine
