#pragma once
#include <optional>
#include <string>

namespace furrun {

/// What the game executable was asked to do.
struct Options {
  bool headless = false;
  std::optional<int> frames;
  std::optional<double> seconds;
  std::optional<unsigned> seed;
  std::string dataDir;
  std::string contentDir;
  std::string inputScript;
  std::string logFile;
  std::string scene;
  /// Window size in pixels ("540x960" on the command line).
  int windowWidth = 540;
  int windowHeight = 960;
  std::string screenshot;
  std::optional<int> atFrame;
  std::string recordInput;
};

/// Parses the command line. Returns an exit code when the program should stop now (help, bad options).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& out);

/// `$XDG_DATA_HOME/furrun`, or `~/.local/share/furrun`.
std::string DefaultDataDir();

}  // namespace furrun
