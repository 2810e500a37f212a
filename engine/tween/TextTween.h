#pragma once
// Internal to engine/tween: the typewriter driver behind tween::Text.
#include <functional>
#include <string>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine::tween_detail {

/// Splits text into whole UTF-8 characters and (with rich text) tags, and hands out prefixes.
class TextDriver final : public TweenDriver {
 public:
  TextDriver(std::function<void(const std::string&)> set, std::string text, bool richText);
  void Capture(bool relative, bool from) override;
  void Apply(float eased, int increments, bool snapping) override;

  /// Text showing the first `visible` characters (tags up to the next character included).
  std::string Prefix(int visible) const;
  int visibleCount() const { return visibleCount_; }

 private:
  struct Piece {
    std::size_t begin, end;
    bool visible;
  };
  std::function<void(const std::string&)> set_;
  std::string text_;
  std::vector<Piece> pieces_;
  int visibleCount_ = 0;
  int shown_ = -1;
  bool from_ = false;
};

}  // namespace engine::tween_detail
