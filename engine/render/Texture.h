#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

/// A rectangle of a texture's pixels: `width` × `height` RGBA8 rows, bottom row first, placed at (x, y).
struct TexturePiece {
  int x = 0, y = 0, width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

/// Hands a texture's pieces to `sink` one at a time, so the whole page never has to exist on the CPU.
using TexturePieces = std::function<void(const std::function<void(const TexturePiece&)>& sink)>;

/// An RGBA8 image kept on the CPU. The renderer uploads it to the GPU lazily, on first use after a
/// change, so textures can be built and edited headless and in tests.
/// Pixel (0, 0) is the lower-left corner; rows run bottom to top.
class Texture : public Asset {
 public:
  /// A `width` × `height` texture filled with `fill` (sizes below 1 become 1).
  Texture(int width, int height, Color fill = {1, 1, 1, 1});
  /// A texture that takes `rgba` (width × height × 4 bytes, bottom row first; other sizes read as clear).
  Texture(int width, int height, std::vector<std::uint8_t> rgba);
  /// A texture without CPU pixels: `clear` but for `pieces`, which the renderer uploads one by one and
  /// which are composed into a whole page only if the pixels are read.
  Texture(int width, int height, TexturePieces pieces, Color clear = {0, 0, 0, 0});
  ~Texture() override;

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  /// Out-of-range coordinates are clamped to the edge.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  /// Fills a rectangle (clipped to the texture).
  void FillRect(int x, int y, int w, int h, Color c);
  /// Raw RGBA8 bytes, width × height × 4, bottom row first.
  const std::vector<std::uint8_t>& pixels() const { return EnsurePixels(); }
  /// Replaces every pixel; `rgba` must hold width × height × 4 bytes (false and unchanged otherwise).
  bool SetPixels(std::vector<std::uint8_t> rgba);
  /// The raw bytes to edit in place (same layout as `pixels()`); counts as a change, so the next draw
  /// uploads them. Saves keeping a second copy of a large page that is filled bit by bit.
  std::vector<std::uint8_t>& EditPixels();
  /// Lets the texture free its CPU pixels once they are uploaded and draw them again with `redraw`
  /// when they are read or uploaded anew. For large generated pages; any edit cancels it.
  void SetRedraw(std::function<std::vector<std::uint8_t>()> redraw) { redraw_ = std::move(redraw); }
  /// Frees the CPU pixels if they can be redrawn (the renderer calls it after an upload).
  void ReleaseCpuPixels() const;
  /// True while the pixels exist only as pieces (no CPU page): the renderer uploads them piece by piece.
  bool onlyInPieces() const { return pixels_.empty() && pieces_ != nullptr; }
  /// Gives every piece to `sink` (nothing when the texture was not made from pieces).
  void ForEachPiece(const std::function<void(const TexturePiece&)>& sink) const;
  /// Says that the pieces now give other pixels (one more glyph on a page): the next draw uploads them.
  void PiecesChanged();
  /// The RGBA8 bytes of the page around the pieces.
  const std::array<std::uint8_t, 4>& clearRgba() const { return clear_; }

  FilterMode filterMode() const { return filter_; }
  void SetFilterMode(FilterMode mode);
  WrapMode wrapMode() const { return wrap_; }
  void SetWrapMode(WrapMode mode);

  /// Bumped by every change; the renderer re-uploads when it differs from what it uploaded.
  std::uint64_t version() const { return version_; }

  /// A texture from an image file's bytes (PNG, TGA, BMP, JPEG), or an error that names `what`.
  static Result<std::shared_ptr<Texture>> Decode(const std::vector<std::uint8_t>& fileBytes,
                                                 const std::string& what);

  /// The renderer's handle for this texture (0 when never uploaded). Not for game code.
  unsigned gpuName() const { return gpuName_; }
  std::uint64_t gpuVersion() const { return gpuVersion_; }
  /// Which GL context the name belongs to (names of an older context are stale).
  std::uint64_t gpuContext() const { return gpuContext_; }
  void SetGpuState(unsigned name, std::uint64_t version, std::uint64_t context) const {
    gpuName_ = name;
    gpuVersion_ = version;
    gpuContext_ = context;
  }

 private:
  int width_;
  int height_;
  std::string name_;
  const std::vector<std::uint8_t>& EnsurePixels() const;
  std::vector<std::uint8_t>& EditablePixels();

  mutable std::vector<std::uint8_t> pixels_;
  std::function<std::vector<std::uint8_t>()> redraw_;
  TexturePieces pieces_;
  std::array<std::uint8_t, 4> clear_{0, 0, 0, 0};
  FilterMode filter_ = FilterMode::Bilinear;
  WrapMode wrap_ = WrapMode::Repeat;
  std::uint64_t version_ = 1;
  mutable unsigned gpuName_ = 0;
  mutable std::uint64_t gpuVersion_ = 0;
  mutable std::uint64_t gpuContext_ = 0;
};

}  // namespace engine
