#include "engine/render/GlApi.h"

namespace engine {

const char* GlslPreamble() {
#ifdef __EMSCRIPTEN__
  // highp floats in fragments: depth, fog and hole-mask maths lose visibly at mediump on phones.
  return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
#else
  return "#version 330 core\n";
#endif
}

bool GlHasTextureStorage() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  return epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
#endif
}

}  // namespace engine
