#include "engine/render/Graphics.h"

#include <algorithm>
#include <vector>

#include "engine/render/GlApi.h"

namespace engine {

namespace {
bool gAvailable = false;
glm::ivec2 gDrawable{0, 0};
glm::ivec2 gOrigin{0, 0};
glm::ivec2 gWhole{0, 0};
std::uint64_t gGeneration = 0;
// GL names of destroyed textures, freed on the GL thread. Never destroyed itself, because textures
// held by static caches die during exit, after any ordinary static would be gone.
std::vector<unsigned>& Released() {
  static auto* v = new std::vector<unsigned>();
  return *v;
}
// Storage for the whole mip chain at once: a level-0 image that mipmapping later regrows makes the
// driver hold the page twice while it copies.
void AllocateLevels(const Texture& texture) {
  int w = texture.width(), h = texture.height();
  static const bool immutable = GlHasTextureStorage();
  if (!immutable) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return;
  }
  int levels = 1;
  while ((std::max(w, h) >> levels) > 0) ++levels;
  glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, w, h);
}

// Clears level 0 in strips, then draws each piece into it; only one piece is on the CPU at a time.
void UploadPieces(const Texture& texture) {
  int w = texture.width(), h = texture.height();
  int rows = std::clamp((256 << 10) / (w * 4), 1, h);
  std::vector<std::uint8_t> clear(static_cast<std::size_t>(w) * rows * 4);
  for (std::size_t i = 0; i < clear.size(); i += 4) {
    std::copy(texture.clearRgba().begin(), texture.clearRgba().end(), &clear[i]);
  }
  for (int y = 0; y < h; y += rows) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, w, std::min(rows, h - y), GL_RGBA, GL_UNSIGNED_BYTE,
                    clear.data());
  }
  texture.ForEachPiece([&](const TexturePiece& p) {
    int x0 = std::max(0, p.x), y0 = std::max(0, p.y);
    int x1 = std::min(w, p.x + p.width), y1 = std::min(h, p.y + p.height);
    if (x1 <= x0 || y1 <= y0) return;
    glPixelStorei(GL_UNPACK_ROW_LENGTH, p.width);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, x0 - p.x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, y0 - p.y);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  });
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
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

void Graphics::SetPlayArea(glm::ivec2 origin, glm::ivec2 whole) {
  gOrigin = origin;
  gWhole = whole;
}

void Graphics::UseViewport() { glViewport(gOrigin.x, gOrigin.y, gDrawable.x, gDrawable.y); }

void Graphics::Scissor(const Rect& clip) {
  glScissor(static_cast<GLint>(clip.x) + gOrigin.x, static_cast<GLint>(clip.y) + gOrigin.y,
            static_cast<GLsizei>(clip.width), static_cast<GLsizei>(clip.height));
}

void Graphics::ClearPlayArea(unsigned mask) {
  // A clear ignores the viewport: keep it off the bars.
  glEnable(GL_SCISSOR_TEST);
  glScissor(gOrigin.x, gOrigin.y, gDrawable.x, gDrawable.y);
  glClear(mask);
  glDisable(GL_SCISSOR_TEST);
}

void Graphics::ClearBars() {
  const int right = gOrigin.x + gDrawable.x;
  if (gOrigin.x <= 0 && right >= gWhole.x) return;
  glEnable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glScissor(0, 0, gOrigin.x, gWhole.y);
  glClear(GL_COLOR_BUFFER_BIT);
  glScissor(right, 0, gWhole.x - right, gWhole.y);
  glClear(GL_COLOR_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
}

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
  bool fresh = name == 0;
  if (fresh) glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (fresh) AllocateLevels(texture);
  if (texture.onlyInPieces()) {
    UploadPieces(texture);
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width(), texture.height(), GL_RGBA, GL_UNSIGNED_BYTE,
                    texture.pixels().data());
    texture.ReleaseCpuPixels();  // before the mipmaps: the driver has its copy
  }
  bool point = texture.filterMode() == FilterMode::Point;
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  GLint wrap = texture.wrapMode() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  texture.SetGpuState(name, texture.version(), gGeneration);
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
