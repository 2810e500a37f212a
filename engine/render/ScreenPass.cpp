/*
 * Supplies the vertex shader source and GL state shared by passes that draw in pixel coordinates.
 */
#include "engine/render/ScreenPass.h"

#include "engine/render/GlApi.h"
#include "engine/render/Graphics.h"

namespace engine {

std::string ScreenVertexShader(std::string_view extraVec2) {
  const std::string extra(extraVec2);
  std::string source =
      "layout(location = 0) in vec2 aPos;\n"
      "layout(location = 1) in vec2 aUv;\n"
      "layout(location = 2) in vec4 aColor;\n";
  if (!extra.empty()) source += "layout(location = 3) in vec2 a" + extra + ";\n";
  source +=
      "uniform vec2 uScreen;\n"
      "out vec2 vUv;\n"
      "out vec4 vColor;\n";
  if (!extra.empty()) source += "out vec2 v" + extra + ";\n";
  source +=
      "void main() {\n"
      "  vUv = aUv;\n"
      "  vColor = aColor;\n";
  if (!extra.empty()) source += "  v" + extra + " = a" + extra + ";\n";
  // On a drawable 800 pixels wide, x = 0, 400 and 800 become -1, 0 and 1.
  source +=
      "  gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);\n"
      "}\n";
  return source;
}

Vec2 BeginScreenPass() {
  glm::ivec2 size = Graphics::DrawableSize();
  Graphics::UseViewport();
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the colour
  // factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  return Vec2(static_cast<float>(size.x), static_cast<float>(size.y));
}

}  // namespace engine
