/*
 * Decides between a window and a headless run: HasDisplay reads the environment, and ChooseRunMode
 * weighs that against the options, where --headless wins over a display and a screenshot.
 */
#include "app/RunMode.h"

#include <cstdlib>

namespace furrun {

bool HasDisplay() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(var);
    // A variable set to nothing counts as unset.
    if (v && *v) return true;
  }
  return false;
}

RunMode ChooseRunMode(const Options& options, bool hasDisplay, std::string& note) {
  note.clear();
  if (options.headless) return RunMode::Headless;
  if (hasDisplay || !options.screenshot.empty()) return RunMode::Window;
  note = "no display found (DISPLAY and WAYLAND_DISPLAY are unset): running headless";
  return RunMode::Headless;
}

}  // namespace furrun
