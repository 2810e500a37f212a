#include "engine/tween/TextTween.h"

#include <algorithm>
#include <cmath>

namespace engine::tween_detail {
namespace {

// Byte length of the UTF-8 character starting with `lead`; stray continuation bytes count alone.
std::size_t CharLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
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
    std::size_t n = std::min(CharLength(static_cast<unsigned char>(text_[i])), text_.size() - i);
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
