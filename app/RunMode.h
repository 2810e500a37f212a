#pragma once
#include <string>

#include "app/CommandLine.h"

namespace furrun {

enum class RunMode { Headless, Window };

/// True when the environment names an X11 or Wayland display.
bool HasDisplay();

/// Headless when asked for; a window otherwise. With no display at all an interactive run falls back
/// to headless (and `note` says so), while a screenshot run still gets a window from SDL's offscreen
/// driver, which draws and reads back without a display.
RunMode ChooseRunMode(const Options& options, bool hasDisplay, std::string& note);

}  // namespace furrun
