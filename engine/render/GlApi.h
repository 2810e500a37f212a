#pragma once
// The OpenGL entry points for the platform the build is for: the desktop's GL 3.3 core through libepoxy,
// or WebGL 2 (OpenGL ES 3.0) as Emscripten provides it. Every GL caller includes this, never a GL header.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// OpenGL ES 3.0 has no buffer textures: many copies of a small mesh are drawn instanced instead.
#define FURRUN_GL_BUFFER_TEXTURES 0
#else
#include <epoxy/gl.h>
#define FURRUN_GL_BUFFER_TEXTURES 1
#endif

namespace engine {

/// The first lines of every shader for this platform's GLSL: "#version 330 core" on the desktop,
/// "#version 300 es" with default precisions in the browser. Shader bodies are written once, in the
/// common subset of both.
const char* GlslPreamble();

/// Whether textures can be given their whole mip chain at once (glTexStorage2D): OpenGL ES 3.0 always,
/// desktop GL from 4.2 or with its extension.
bool GlHasTextureStorage();

}  // namespace engine
