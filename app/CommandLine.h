#pragma once
#include <optional>
#include <string>
#include <vector>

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
  std::string servicesFile;               // the phone services' configuration
  std::vector<std::string> remoteValues;  // KEY=VALUE overrides of single remote values
  std::string eventsFile;                 // the services' event log
  /// Window size in pixels ("540x960" on the command line).
  int windowWidth = 540;
  int windowHeight = 960;
  std::string screenshot;
  std::optional<int> atFrame;
  std::string recordInput;
  /// Play with the autopilot; `autoplaySeed` set for the seeded sloppy player ("random:SEED").
  bool autoplay = false;
  std::optional<unsigned> autoplaySeed;
  /// Levels the autopilot plays on through the result panels (0: stop after the first).
  std::optional<int> autoplayLevels;
  /// Print the profile's level id and gold at exit.
  bool printProfile = false;
  /// Print the runner's final state and its hash at exit.
  bool printStateHash = false;
  /// Headless: the process kills itself (SIGKILL) before this frame, as a crash or a kill would.
  std::optional<int> killAtFrame;
};

/// Parses the command line. Returns an exit code when the program should stop now (help, bad options).
std::optional<int> ParseCommandLine(int argc, char** argv, Options& out);

/// `$XDG_DATA_HOME/furrun`, or `~/.local/share/furrun`.
std::string DefaultDataDir();

}  // namespace furrun
