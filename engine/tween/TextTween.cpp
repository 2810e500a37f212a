#include "engine/tween/TextTween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Utf8.h"

namespace engine::tween_detail {
namespace {

// Byte length of the UTF-8 character at `text[i]`; a byte that starts none counts alone, as labels show it.
std::size_t CharLength(const std::string& text, std::size_t i) {
  char32_t cp = 0;
  std::size_t n = 0;
  return DecodeUtf8At(text, i, cp, n) ? n : 1;
}

}  // namespace

TextDriver::TextDriver(std::function<void(const std::string&)> set, std::string text, bool richText)
    : set_(std::move(set)), text_(std::move(text)) {
  std::size_t i = 0;
  while (i < text_.size()) {
    if (richText && text_[i] == '<') {
      std::size_t close = text_.find('>', i);
      if (close != std::string::npos) {
        pieces_.push_back({i, close + 1, false});
        i = close + 1;
        continue;
      }
    }
    std::size_t n = CharLength(text_, i);
    pieces_.push_back({i, i + n, true});
    ++visibleCount_;
    i += n;
  }
}

void TextDriver::Capture(bool /*relative*/, bool from) { from_ = from; }

std::string TextDriver::Prefix(int visible) const {
  std::string out;
  int count = 0;
  for (const Piece& p : pieces_) {
    if (p.visible) {
      if (count == visible) break;
      ++count;
    }
    out.append(text_, p.begin, p.end - p.begin);
  }
  return out;
}

void TextDriver::Apply(float eased, int /*increments*/, bool /*snapping*/) {
  float k = from_ ? 1 - eased : eased;
  int n = std::clamp(static_cast<int>(std::floor(k * visibleCount_ + 1e-4f)), 0, visibleCount_);
  if (n == shown_) return;  // only tell the label when the text changes
  shown_ = n;
  if (set_) set_(Prefix(n));
}

}  // namespace engine::tween_detail
