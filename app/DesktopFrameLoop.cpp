// The desktop's frame loop in a window: the loop is ours, paced by the clock.
#include <chrono>
#include <optional>
#include <thread>

#include "app/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSystem.h"

namespace furrun {

// Each pass checks the limits, pumps events, steps the world and sleeps off what is left of the
// frame. A screenshot run takes fixed steps without sleeping, and ignores the limits and the stop
// hook so that they cannot end it before its picture.
int RunWindowed(engine::World& world, const Options& options, engine::Window& window,
                engine::MouseInput& mouse, engine::TouchInput& touch, const LoopHooks& hooks) {
  const auto& stop = hooks.stop;
  using Clock = std::chrono::steady_clock;
  auto* render = world.GetSystem<engine::RenderSystem>();
  bool shooting = !options.screenshot.empty();
  bool shot = false;
  int exitCode = 0;
  if (shooting) {
    render->CaptureFrame(options.atFrame.value_or(1), options.screenshot, [&](const engine::Status& s) {
      // Set on failure too, so the loop ends instead of waiting for a picture that will not come.
      shot = true;
      if (!s) {
        engine::Log::Error(s.error());
        exitCode = 1;
      } else {
        engine::Log::Info("furrun: wrote " + options.screenshot + " (" +
                          std::to_string(window.drawableSize().x) + "x" +
                          std::to_string(window.drawableSize().y) + ", " + window.rendererName() + ")");
      }
    });
  }
  // With --seconds both limits apply: 2 s means 120 frames or two seconds on the clock, whichever
  // comes first.
  std::optional<int> frameLimit = FrameLimit(options);
  std::optional<double> secondLimit = options.seconds;
  const auto minFrame = std::chrono::microseconds(16667);
  auto start = Clock::now();
  auto last = start;
  for (int frame = 0;
       !world.isQuitting() && !shot && world.sceneLoadError().empty() && world.stopError().empty(); ++frame) {
    if (frameLimit && frame >= *frameLimit && !shooting) break;
    if (stop && stop() && !shooting) break;
    if (!window.PumpEvents(&mouse, &touch)) break;
    auto now = Clock::now();
    if (shooting) {
      world.Step();
    } else {
      if (secondLimit && std::chrono::duration<double>(now - start).count() >= *secondLimit) break;
      world.StepFrame(std::chrono::duration<float>(now - last).count());
      // A step that took 5000 microseconds sleeps for the other 11667.
      auto spent = Clock::now() - now;
      if (spent < minFrame) std::this_thread::sleep_for(minFrame - spent);
    }
    // Taken from before the step and the sleep, so the next frame's length includes both and no
    // time is lost.
    last = now;
  }
  if (hooks.stopped) hooks.stopped();
  // A failed scene load or a stop says so itself.
  if (shooting && !shot && world.sceneLoadError().empty() && world.stopError().empty()) {
    engine::Log::Error("furrun: screenshot '" + options.screenshot +
                       "' was not written: the run ended at frame " +
                       std::to_string(world.time().frameCount) + ", before frame " +
                       std::to_string(options.atFrame.value_or(1)));
    return 1;
  }
  return exitCode;
}

}  // namespace furrun
