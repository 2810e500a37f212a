#pragma once
#include <functional>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/World.h"
#include "engine/input/MouseInput.h"
#include "engine/input/TouchInput.h"
#include "engine/render/Window.h"

namespace furrun {

/// Fixed 1/60 s frames for the length the options ask for (5 s by default), so the same options give
/// the same run; also stops once `stop` (when given) says so. Returns the process exit code.
int RunHeadless(engine::World& world, const Options& options, const std::function<bool()>& stop = {});

/// What the caller hears from a run in a window.
struct LoopHooks {
  std::function<bool()> stop;          ///< ends the run once true (when given)
  std::function<void()> stopped;       ///< runs once when the run ends
  std::function<std::string()> state;  ///< the game's state as a JSON object, for the page (browser only)
};

/// Frames in the window until it is closed or the asked length has passed; frames last as long as they
/// really take (capped at 60 per second). With a screenshot asked for, frames are fixed 1/60 s like
/// headless ones, and the run ends once the picture is written; it also ends once `hooks.stop` says so.
/// Returns the process exit code.
///
/// In the browser (BrowserFrameLoop.cpp) the page's animation frames drive the world instead and this
/// never returns: `hooks.stopped` runs when the run would have ended, and the game plays on (a
/// screenshot run or a frame limit stops the frames there).
int RunWindowed(engine::World& world, const Options& options, engine::Window& window,
                engine::MouseInput& mouse, engine::TouchInput& touch, const LoopHooks& hooks);

/// How many frames the options ask for (`--frames`, or `--seconds` at 60 frames a second), if any.
std::optional<int> FrameLimit(const Options& options);

}  // namespace furrun
