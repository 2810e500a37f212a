#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/PlayArea.h"

struct SDL_Window;

namespace engine {

class MouseInput;
class TouchInput;

struct WindowOptions {
  int width = 540;
  int height = 960;
  std::string title = "furrun";
  bool resizable = true;
  /// Draw in a 9:16 play area in the middle of a wider window (PhonePlayArea), else in all of it.
  bool phoneShaped = false;
};

/// An SDL window with an OpenGL 3.3 core context, entry points through libepoxy (in the browser: the
/// page's canvas with a WebGL 2 context, sized by the page). With no display
/// SDL falls back to its offscreen driver: nothing is shown, but drawing and read-back still work.
/// One window at a time; while it is open, Graphics::Available() is true.
class Window {
 public:
  /// Opens the window and makes its context current; the error says what failed.
  static Result<std::unique_ptr<Window>> Open(const WindowOptions& options);
  /// The open window, or null.
  static Window* Current();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Handles pending window events: mouse buttons and motion go to `mouse`, touches to `touch` (each
  /// when given), size changes update the screen size. Returns false once the user asked to close the
  /// window.
  bool PumpEvents(MouseInput* mouse, TouchInput* touch = nullptr);
  /// Shows what was drawn.
  void Swap();
  /// The drawable's pixels, RGBA8, top row first (ready for an image file).
  std::vector<std::uint8_t> ReadPixels() const;
  glm::ivec2 drawableSize() const { return drawable_; }
  /// The GL renderer and version strings, and SDL's video driver ("x11", "offscreen", ...).
  std::string rendererName() const;
  std::string glVersion() const;
  std::string videoDriver() const;

 private:
  Window() = default;
  void UpdateSize();
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  glm::ivec2 drawable_{0, 0};
  glm::ivec2 points_{0, 0};
  bool phoneShaped_ = false;
  PlayArea playArea_;
};

/// Writes RGBA8 pixels (top row first) as a PNG file.
Status WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace engine
