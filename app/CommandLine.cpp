#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>

namespace furrun {

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/furrun";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/furrun";
  return ".furrun";
}

std::optional<int> ParseCommandLine(int argc, char** argv, Options& out) {
  CLI::App app{"furrun: a runner game about fur"};
  app.add_flag("--headless", out.headless, "Run without a window");
  app.add_option("--frames", out.frames, "Stop after N frames")->check(CLI::PositiveNumber);
  app.add_option("--seconds", out.seconds, "Stop after S seconds of unscaled time")
      ->check(CLI::PositiveNumber);
  app.add_option("--seed", out.seed, "Seed of the random generator");
  app.add_option("--data-dir", out.dataDir, "Where the settings store and logs live");
  app.add_option("--content-dir", out.contentDir, "Root of the game's content")
      ->check(CLI::ExistingDirectory);
  app.add_option("--input-script", out.inputScript, "Timed finger events to play")->check(CLI::ExistingFile);
  app.add_option("--log-file", out.logFile, "Also write the log here");
  app.add_option("--scene", out.scene, "Scene to start with (name or address)");
  std::string window;
  app.add_option("--window", window, "Window size WxH in pixels (default 540x960)");
  app.add_option("--screenshot", out.screenshot, "Write a frame to this PNG file and exit");
  app.add_option("--at-frame", out.atFrame, "Frame the screenshot is taken at (default 1)")
      ->check(CLI::PositiveNumber);
  app.add_option("--record-input", out.recordInput,
                 "Write the finger input of this run to a replayable script");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e);
  }
  if (!window.empty()) {
    int w = 0, h = 0;
    char tail = 0;
    if (std::sscanf(window.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 16384 ||
        h > 16384) {
      std::fprintf(stderr, "--window: expected WxH with sizes 16..16384, got '%s'\n", window.c_str());
      return 2;
    }
    out.windowWidth = w;
    out.windowHeight = h;
  }
  if (out.atFrame && out.screenshot.empty()) {
    std::fprintf(stderr, "--at-frame needs --screenshot\n");
    return 2;
  }
  if (!out.screenshot.empty() && out.headless) {
    std::fprintf(stderr, "--screenshot needs a window; it cannot be combined with --headless\n");
    return 2;
  }
  if (out.dataDir.empty()) out.dataDir = DefaultDataDir();
  return std::nullopt;
}

}  // namespace furrun
