#pragma once
// The size of the game's screen in pixels (origin lower left). A window sets it when it opens or is
// resized; headless runs keep the configured size, so layout and input read the same numbers.
namespace engine {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }

 private:
  static inline int width_ = 540;
  static inline int height_ = 960;
};

}  // namespace engine
