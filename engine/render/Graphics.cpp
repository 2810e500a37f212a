#include "engine/render/Graphics.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine {

namespace {
bool gAvailable = false;
glm::ivec2 gDrawable{0, 0};
std::uint64_t gGeneration = 0;
// GL names of destroyed textures, freed on the GL thread. Never destroyed itself, because textures
// held by static caches die during exit, after any ordinary static would be gone.
std::vector<unsigned>& Released() {
  static auto* v = new std::vector<unsigned>();
  return *v;
}
}  // namespace

namespace detail {
void QueueTextureRelease(unsigned gpuName, std::uint64_t context) {
  if (gAvailable && context == gGeneration) Released().push_back(gpuName);
}
}  // namespace detail

std::uint64_t Graphics::ContextGeneration() { return gGeneration; }

bool Graphics::Available() { return gAvailable; }
glm::ivec2 Graphics::DrawableSize() { return gDrawable; }

void Graphics::SetContext(bool available, glm::ivec2 drawableSize) {
  if (!available && gAvailable) CollectGarbage();
  if (available && !gAvailable) ++gGeneration;
  gAvailable = available;
  gDrawable = drawableSize;
  if (!available) Released().clear();  // the context and its names are gone
}

unsigned Graphics::TextureName(const Texture& texture) {
  if (!gAvailable) return 0;
  unsigned name = texture.gpuContext() == gGeneration ? texture.gpuName() : 0;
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
  texture.SetGpuState(name, texture.version(), gGeneration);
  texture.ReleaseCpuPixels();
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
  auto& released = Released();
  if (gAvailable && !released.empty()) {
    glDeleteTextures(static_cast<GLsizei>(released.size()), released.data());
  }
  released.clear();
}

}  // namespace engine
