// The browser's frame loop: the page calls back once per animation frame; nothing here waits or sleeps.
#include <emscripten.h>

#include <optional>
#include <string>

#include "app/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"

namespace furrun {

namespace {

struct BrowserLoop {
  engine::World* world = nullptr;
  engine::Window* window = nullptr;
  engine::MouseInput* mouse = nullptr;
  engine::TouchInput* touch = nullptr;
  LoopHooks hooks;
  std::optional<int> frameLimit;
  bool fixedFrames = false;  // a screenshot run steps 1/60 s frames, as on the desktop
  bool shot = false;
  bool ended = false;
  int frame = 0;
  double lastMs = 0;
};
// Lives for the page's lifetime. The loop never returns, and the callers' stack frames stay as they are:
// nothing between main and RunWindowed may catch an exception, or the stack below it would be handed back.
BrowserLoop gLoop;

// Ends the run: results once, and the frames stop only when nothing more is to be played.
void End(BrowserLoop& loop, bool stopFrames) {
  if (!loop.ended) {
    loop.ended = true;
    if (loop.hooks.stopped) loop.hooks.stopped();
  }
  if (stopFrames) emscripten_cancel_main_loop();
}

void Step(BrowserLoop& loop);

void Frame(void* arg) {
  auto& loop = *static_cast<BrowserLoop*>(arg);
  // Bad data is reported where it is found; anything that still escapes ends the run with one line.
  try {
    Step(loop);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("furrun: ") + e.what());
    End(loop, true);
  }
}

void Step(BrowserLoop& loop) {
  engine::World& world = *loop.world;
  loop.window->PumpEvents(loop.mouse, loop.touch);
  double now = emscripten_get_now();
  if (loop.fixedFrames) {
    world.Step();
  } else {
    // The first frame, and one after the tab was hidden, count as one 60th of a second.
    double ms = loop.lastMs > 0 ? now - loop.lastMs : 1000.0 / 60.0;
    world.StepFrame(static_cast<float>(ms / 1000.0));
  }
  loop.lastMs = now;
  ++loop.frame;
  bool failed = world.isQuitting() || !world.sceneLoadError().empty() || !world.stopError().empty();
  if (failed || loop.shot || (loop.frameLimit && loop.frame >= *loop.frameLimit)) {
    End(loop, true);
  } else if (loop.hooks.stop && loop.hooks.stop()) {
    End(loop, false);
  }
}

}  // namespace

// The page reads the game's state through this (window.furrun.state()).
extern "C" EMSCRIPTEN_KEEPALIVE const char* furrun_state() {
  static std::string text;
  text = gLoop.hooks.state ? gLoop.hooks.state() : "{}";
  return text.c_str();
}

int RunWindowed(engine::World& world, const Options& options, engine::Window& window,
                engine::MouseInput& mouse, engine::TouchInput& touch, const LoopHooks& hooks) {
  gLoop = {&world, &window, &mouse, &touch, hooks, FrameLimit(options), !options.screenshot.empty()};
  if (!options.screenshot.empty()) {
    world.GetSystem<engine::RenderSystem>()->CaptureFrame(
        options.atFrame.value_or(1), options.screenshot, [&window, &options](const engine::Status& s) {
          gLoop.shot = true;
          if (!s) {
            engine::Log::Error(s.error());
          } else {
            engine::Log::Info("furrun: wrote " + options.screenshot + " (" +
                              std::to_string(window.drawableSize().x) + "x" +
                              std::to_string(window.drawableSize().y) + ", " + window.rendererName() + ")");
          }
        });
  }
  // 0 frames a second: the browser's own animation frames; true: the caller's stack stays as it is.
  emscripten_set_main_loop_arg(Frame, &gLoop, 0, true);
  return 0;  // never reached
}

}  // namespace furrun
