#include "app/FrameLoop.h"

#include <cmath>
#include <csignal>
#include <optional>

#include "engine/log/Log.h"

namespace furrun {

std::optional<int> FrameLimit(const Options& o) {
  if (o.frames) return *o.frames;
  if (o.seconds) return static_cast<int>(std::lround(*o.seconds * 60.0));  // checked to fit when parsed
  return std::nullopt;
}

int RunHeadless(engine::World& world, const Options& options, const std::function<bool()>& stop) {
  int frames = FrameLimit(options).value_or(5 * 60);
  // A scene that cannot load leaves the game on the scene before it for good: stop there.
  for (int i = 0;
       i < frames && !world.isQuitting() && world.sceneLoadError().empty() && world.stopError().empty();
       ++i) {
    if (stop && stop()) break;
    if (options.killAtFrame && world.time().frameCount + 1 >= *options.killAtFrame) std::raise(SIGKILL);
    world.Step();
  }
  return 0;
}

}  // namespace furrun
