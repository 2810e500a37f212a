#pragma once
#include <functional>

#include "app/CommandLine.h"
#include "engine/core/World.h"
#include "engine/input/MouseInput.h"
#include "engine/render/Window.h"

namespace furrun {

/// Fixed 1/60 s frames for the length the options ask for (5 s by default), so the same options give
/// the same run; also stops once `stop` (when given) says so. Returns the process exit code.
int RunHeadless(engine::World& world, const Options& options, const std::function<bool()>& stop = {});

/// Frames in the window until it is closed or the asked length has passed; frames last as long as they
/// really take (capped at 60 per second). With a screenshot asked for, frames are fixed 1/60 s like
/// headless ones, and the run ends once the picture is written; it also ends once `stop` (when given)
/// says so. Returns the process exit code.
int RunWindowed(engine::World& world, const Options& options, engine::Window& window,
                engine::MouseInput& mouse, const std::function<bool()>& stop = {});

}  // namespace furrun
