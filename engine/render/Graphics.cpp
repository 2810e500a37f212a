#include "engine/render/Graphics.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine {

namespace {
bool gAvailable = false;
glm::ivec2 gDrawable{0, 0};
std::vector<unsigned> gReleased;  // GL names of destroyed textures, freed on the GL thread
}  // namespace

namespace detail {
void QueueTextureRelease(unsigned gpuName) { gReleased.push_back(gpuName); }
}  // namespace detail

bool Graphics::Available() { return gAvailable; }
glm::ivec2 Graphics::DrawableSize() { return gDrawable; }

void Graphics::SetContext(bool available, glm::ivec2 drawableSize) {
  if (!available && gAvailable) CollectGarbage();
  gAvailable = available;
  gDrawable = drawableSize;
  if (!available) gReleased.clear();  // the context and its names are gone
}

unsigned Graphics::TextureName(const Texture& texture) {
  if (!gAvailable) return 0;
  unsigned name = texture.gpuName();
  if (name != 0 && texture.gpuVersion() == texture.version()) return name;
  if (name == 0) glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture.pixels().data());
  bool point = texture.filterMode() == FilterMode::Point;
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  GLint wrap = texture.wrapMode() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  texture.SetGpuState(name, texture.version());
  return name;
}

const std::shared_ptr<Texture>& Graphics::WhiteTexture() {
  static const std::shared_ptr<Texture> white = [] {
    auto t = std::make_shared<Texture>(1, 1, Color{1, 1, 1, 1});
    t->SetName("white");
    return t;
  }();
  return white;
}

void Graphics::CollectGarbage() {
  if (gAvailable && !gReleased.empty()) {
    glDeleteTextures(static_cast<GLsizei>(gReleased.size()), gReleased.data());
  }
  gReleased.clear();
}

}  // namespace engine
