/*
 * Holds RGBA8 images whose CPU bytes may be absent: a texture can keep its pixels, or produce them
 * on demand from a redraw function or from a list of pieces. Reads go through EnsurePixels, which
 * fills pixels_ when it is empty, and edits go through EditablePixels, which also drops both
 * sources so that nothing can later overwrite the edit. Changes raise version_, the number the
 * renderer compares with the one it uploaded. ReleaseCpuPixels empties pixels_ again, but only
 * while a source remains to rebuild it.
 */
#include "engine/render/Texture.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace detail {
void QueueTextureRelease(unsigned gpuName, std::uint64_t context);  // Graphics.cpp
}

namespace {
// Rounds to nearest after clamping, so 0.5 becomes 127.5 and then 128, and 1.7 becomes 255.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(math::Clamp01(v) * 255.0f)); }
}  // namespace

Texture::Texture(int width, int height, Color fill)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  FillRect(0, 0, width_, height_, fill);
}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(std::move(rgba)) {
  // Zero-fills a short buffer and cuts a long one, so later indexing can rely on width × height ×
  // 4 bytes.
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
}

Texture::Texture(int width, int height, TexturePieces pieces, Color clear)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pieces_(std::move(pieces)),
      clear_{ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a)} {}

Texture::~Texture() {
  // Hands over the name with its context generation, since a GL name means nothing outside the
  // context that made it.
  if (gpuName_ != 0) detail::QueueTextureRelease(gpuName_, gpuContext_);
}

Color Texture::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const std::uint8_t* p = &EnsurePixels()[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) { FillRect(x, y, 1, 1, c); }

void Texture::FillRect(int x, int y, int w, int h, Color c) {
  // Clips to the page: x = -2 with w = 5 leaves columns 0 to 2. A rectangle wholly outside writes
  // nothing but still counts as an edit.
  int x0 = std::max(0, x), y0 = std::max(0, y);
  int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
  const std::uint8_t rgba[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  std::vector<std::uint8_t>& px = EditablePixels();
  for (int yy = y0; yy < y1; ++yy) {
    for (int xx = x0; xx < x1; ++xx) {
      std::copy(rgba, rgba + 4, &px[(static_cast<std::size_t>(yy) * width_ + xx) * 4]);
    }
  }
  ++version_;
}

std::vector<std::uint8_t>& Texture::EditPixels() {
  std::vector<std::uint8_t>& px = EditablePixels();
  // Raised once per call, before the caller writes. Bytes changed through a kept reference after
  // the next upload go unnoticed, so call this again for each round of edits.
  ++version_;
  return px;
}

const std::vector<std::uint8_t>& Texture::EnsurePixels() const {
  // Empty means not built yet; both sides are at least 1, so a built page always has bytes.
  if (!pixels_.empty()) return pixels_;
  if (redraw_) {
    pixels_ = redraw_();
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);  // a short redraw reads as clear
  } else if (pieces_) {
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(clear_.begin(), clear_.end(), &pixels_[i]);
    ForEachPiece([this](const TexturePiece& p) {
      int x0 = std::max(0, p.x), x1 = std::min(width_, p.x + p.width);
      // Starts at the first row that lands on the page: a piece at y = -3 begins with its row 3,
      // copied to page row 0. Likewise x0 - p.x skips the columns cut off at the left. Later
      // pieces overwrite earlier ones where they overlap.
      for (int row = std::max(0, -p.y); row < p.height && p.y + row < height_; ++row) {
        if (x1 <= x0) break;
        std::copy_n(&p.rgba[(static_cast<std::size_t>(row) * p.width + (x0 - p.x)) * 4], (x1 - x0) * 4,
                    &pixels_[(static_cast<std::size_t>(p.y + row) * width_ + x0) * 4]);
      }
    });
  }
  return pixels_;
}

void Texture::ForEachPiece(const std::function<void(const TexturePiece&)>& sink) const {
  if (!pieces_) return;
  pieces_([&](const TexturePiece& p) {
    // A piece whose bytes do not match its size is left out rather than read past its end.
    if (p.width > 0 && p.height > 0 && p.rgba.size() == static_cast<std::size_t>(p.width) * p.height * 4)
      sink(p);
  });
}

void Texture::PiecesChanged() {
  if (pieces_) std::vector<std::uint8_t>().swap(pixels_);  // a page composed before is out of date
  ++version_;
}

std::vector<std::uint8_t>& Texture::EditablePixels() {
  // Must run before the sources are dropped, because they may be the only way to get the current
  // pixels.
  EnsurePixels();
  redraw_ = nullptr;  // edited pixels no longer match what redraw would give
  pieces_ = nullptr;
  return pixels_;
}

void Texture::ReleaseCpuPixels() const {
  if ((!redraw_ && !pieces_) || pixels_.empty()) return;
  // Swapping with an empty vector frees the storage; clear() would keep the capacity.
  std::vector<std::uint8_t>().swap(pixels_);
#ifdef __GLIBC__
  // glibc keeps freed pages inside the heap resident; hand these megabytes back now.
  malloc_trim(0);
#endif
}

bool Texture::SetPixels(std::vector<std::uint8_t> rgba) {
  if (rgba.size() != static_cast<std::size_t>(width_) * height_ * 4) return false;
  redraw_ = nullptr;
  pieces_ = nullptr;
  pixels_ = std::move(rgba);
  ++version_;
  return true;
}

void Texture::SetFilterMode(FilterMode mode) {
  filter_ = mode;
  ++version_;
}

void Texture::SetWrapMode(WrapMode mode) {
  wrap_ = mode;
  ++version_;
}

Result<std::shared_ptr<Texture>> Texture::Decode(const std::vector<std::uint8_t>& fileBytes,
                                                 const std::string& what) {
  using R = Result<std::shared_ptr<Texture>>;
  if (fileBytes.empty()) return R::Fail("image '" + what + "' is empty");
  int w = 0, h = 0, channels = 0;
  // Decoded with the top row first, as image files store it; flipped below to our bottom-up rows.
  stbi_uc* data =
      stbi_load_from_memory(fileBytes.data(), static_cast<int>(fileBytes.size()), &w, &h, &channels, 4);
  if (!data) return R::Fail("image '" + what + "' cannot be decoded: " + stbi_failure_reason());
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    // Output row y comes from file row h - 1 - y: with h = 3, row 0 is read from row 2.
    std::copy(data + static_cast<std::size_t>(h - 1 - y) * w * 4,
              data + static_cast<std::size_t>(h - y) * w * 4,
              rgba.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
  }
  stbi_image_free(data);
  return std::make_shared<Texture>(w, h, std::move(rgba));
}

}  // namespace engine
