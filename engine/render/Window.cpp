/*
 * Owns the one SDL window and its GL context, and translates between SDL's coordinates and the
 * game's play area. Open creates both and registers the window in gCurrent; UpdateSize then
 * measures it and passes the sizes to Screen and Graphics. PumpEvents repeats that measurement
 * when the size changes, and feeds mouse and touch input through the same play area. A frame runs
 * as PumpEvents, drawing, an optional ReadPixels, then Swap. WritePng stands apart and saves rows
 * in the order ReadPixels returns them.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <string>

#include "engine/core/Screen.h"
#include "engine/input/MouseInput.h"
#include "engine/input/TouchInput.h"
#include "engine/io/OutputFile.h"
#include "engine/render/GlApi.h"
#include "engine/render/Graphics.h"

namespace engine {

namespace {
#ifdef __EMSCRIPTEN__
// WebGL 2. The browser presents each frame itself, paced by its own frames.
constexpr int kGlMajor = 3, kGlMinor = 0, kGlProfile = SDL_GL_CONTEXT_PROFILE_ES;
constexpr const char* kContextName = "an OpenGL ES 3.0 (WebGL 2) context";
constexpr bool kSetSwapInterval = false;
constexpr bool kResizable = false;  // the page sizes the canvas; SDL must not
#else
constexpr int kGlMajor = 3, kGlMinor = 3, kGlProfile = SDL_GL_CONTEXT_PROFILE_CORE;
constexpr const char* kContextName = "an OpenGL 3.3 core context";
constexpr bool kSetSwapInterval = true;
constexpr bool kResizable = true;
#endif
Window* gCurrent = nullptr;
// Call it straight after the failing SDL call, since a later one may replace the stored message.
std::string SdlError(const std::string& what) { return what + ": " + SDL_GetError(); }
}  // namespace

Result<std::unique_ptr<Window>> Window::Open(const WindowOptions& options) {
  using R = Result<std::unique_ptr<Window>>;
  if (gCurrent) return R::Fail("a window is already open");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return R::Fail(SdlError("cannot start SDL video"));
  // SDL applies these attributes when the window and context are created, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kGlProfile);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                 (options.resizable && kResizable ? SDL_WINDOW_RESIZABLE : 0);
  // The constructor is private, so make_unique cannot reach it.
  std::unique_ptr<Window> w(new Window());
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (!w->window_) {
    // The message is built before the shutdown below, which could change what SDL_GetError
    // returns.
    std::string e = SdlError("cannot open a " + std::to_string(options.width) + "x" +
                             std::to_string(options.height) + " window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return R::Fail(e);
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    std::string e = SdlError(std::string("cannot create ").append(kContextName));
    SDL_DestroyWindow(w->window_);
    // Cleared because w's destructor still runs on return and would destroy the window a second
    // time.
    w->window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return R::Fail(e);
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // Frames are paced by the loop; fails harmlessly where there is no vsync.
  if (kSetSwapInterval) SDL_GL_SetSwapInterval(0);
  gCurrent = w.get();
  // Set before UpdateSize, which picks the play area from it.
  w->phoneShaped_ = options.phoneShaped;
  w->UpdateSize();
  return R(std::move(w));
}

Window* Window::Current() { return gCurrent; }

Window::~Window() {
  // Graphics learns that the context is going before it is deleted. The context then goes before
  // the window it was created for.
  Graphics::SetContext(false, {0, 0});
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (gCurrent == this) gCurrent = nullptr;
}

// Keeps two sizes: the drawable in pixels, used for GL and the play area, and the window in
// points, used by mouse events. They differ on high-DPI displays. Screen gets only the play area's
// size, while Graphics also gets its origin and the whole drawable.
void Window::UpdateSize() {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  drawable_ = {w, h};
  SDL_GetWindowSize(window_, &points_.x, &points_.y);
  playArea_ = phoneShaped_ ? PhonePlayArea(drawable_) : PlayArea{{0, 0}, drawable_};
  Screen::SetSize(playArea_.size.x, playArea_.size.y);
  Graphics::SetContext(true, playArea_.size);
  Graphics::SetPlayArea(playArea_.origin, drawable_);
}

bool Window::PumpEvents(MouseInput* mouse, TouchInput* touch) {
  bool open = true;
  // Mouse coordinates arrive in window points from the top; the game wants play-area pixels from the
  // bottom.
  auto toScreen = [this](int x, int y) {
    // Pixels per point: a 540 × 960 window with a 1080 × 1920 drawable gives 2 on both axes, so a
    // click at (100, 100) becomes (200, 1720) in the drawable, counted from the bottom. A zero
    // window size falls back to 1 instead of dividing by zero.
    float sx = points_.x > 0 ? static_cast<float>(drawable_.x) / points_.x : 1.0f;
    float sy = points_.y > 0 ? static_cast<float>(drawable_.y) / points_.y : 1.0f;
    return playArea_.FromDrawable(
        {static_cast<float>(x) * sx, static_cast<float>(drawable_.y) - static_cast<float>(y) * sy});
  };
  // Touch positions arrive as fractions of the drawable, from the top.
  auto touchToScreen = [this](float x, float y) {
    // No point scale is needed here: y = 0.25 on a 1920-pixel drawable is 1440 from the bottom.
    return playArea_.FromDrawable(
        {x * static_cast<float>(drawable_.x), (1.0f - y) * static_cast<float>(drawable_.y)});
  };
  // The page may resize the canvas at any time (rotation, a new pixel ratio) without a window event.
  int dw = 0, dh = 0;
  // Checked before the event loop, so this call's input is already mapped with the new size.
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  if (dw != drawable_.x || dh != drawable_.y) UpdateSize();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // The loop carries on, so events queued behind the quit are still delivered.
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
        // The matching release may go to another window, so held buttons and fingers are cancelled
        // here instead of staying down.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          if (mouse) mouse->Cancel();
          if (touch) touch->CancelAll();
        }
        break;
      // Mouse events SDL makes up from touches are left out: the fingers themselves arrive below.
      case SDL_MOUSEBUTTONDOWN:
        // A press on a bar is off the phone's screen; a drag that leaves the play area still steers.
        if (mouse && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID &&
            playArea_.Contains(toScreen(e.button.x, e.button.y))) {
          mouse->ButtonDown(toScreen(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        // Unlike the press, a release is passed on wherever it happens; otherwise a drag that ends
        // on a bar would leave the button held.
        if (mouse && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          mouse->ButtonUp(toScreen(e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        if (mouse && e.motion.which != SDL_TOUCH_MOUSEID) mouse->Moved(toScreen(e.motion.x, e.motion.y));
        break;
      // SDL reports a cancelled touch as a lift where the finger was last.
      case SDL_FINGERDOWN:
        if (touch && playArea_.Contains(touchToScreen(e.tfinger.x, e.tfinger.y))) {
          touch->Down(e.tfinger.fingerId, touchToScreen(e.tfinger.x, e.tfinger.y));
        }
        break;
      case SDL_FINGERMOTION:
        if (touch) touch->Moved(e.tfinger.fingerId, touchToScreen(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        // Not limited to the play area, for the same reason as the mouse release.
        if (touch) touch->Up(e.tfinger.fingerId, touchToScreen(e.tfinger.x, e.tfinger.y));
        break;
      default:
        break;
    }
  }
  return open;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

// Call it after drawing and before Swap: it reads the back buffer, whose contents are undefined
// once swapped. It covers the whole drawable, bars included.
std::vector<std::uint8_t> Window::ReadPixels() const {
  int w = drawable_.x, h = drawable_.y;
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> topDown(bottomUp.size());
  std::size_t row = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    // GL returns the bottom row first, so row y goes to h - 1 - y; with h = 960, row 0 lands in
    // row 959.
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(y * row), row,
                topDown.begin() + static_cast<std::ptrdiff_t>((h - 1 - y) * row));
  }
  return topDown;
}

std::string Window::rendererName() const {
  const auto* s = glGetString(GL_RENDERER);
  // glGetString gives null on an error, which must not reach std::string.
  return s ? reinterpret_cast<const char*>(s) : "?";
}

std::string Window::glVersion() const {
  const auto* s = glGetString(GL_VERSION);
  return s ? reinterpret_cast<const char*>(s) : "?";
}

std::string Window::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "?";
}

Status WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // The exact size match matters because the encoder reads height rows of width * 4 bytes without
  // knowing where the vector ends.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
    return Status::Fail("screenshot '" + path + "': no pixels to write");
  }
  // Encoded in memory, so every byte that reaches the disk is checked (stb's own file writer is not).
  std::string png;
  // Captures nothing, so it converts to the plain function pointer stb expects; the string arrives
  // through context. stb may call it several times, hence the append.
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
    return Status::Fail("screenshot '" + path + "': the image could not be encoded");
  }
  return WriteWholeFile(path, png, "screenshot");
}

}  // namespace engine
