/*
 * Turns the command line into an Options, or into an exit code after one line on stderr. Numbers,
 * the autoplay mode and the window size are taken from CLI11 as plain text and converted by hand
 * afterwards. The helpers share one convention: an empty result means carry on, a code means stop,
 * and ParseCommandLine passes on the first code it gets. Checks of single values come before those
 * that combine options or look at the disk, and `out` may be partly filled when a code is
 * returned.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace furrun {

namespace {

// The longest run a frame count or a time may ask for; a day of frames still fits an int.
constexpr long long kMaxFrames = 24LL * 60 * 60 * 60;
// The same span as kMaxFrames: 86400 s at 60 frames a second is 5184000 frames, so FrameLimit can
// turn an accepted time into an int.
constexpr double kMaxSeconds = 24.0 * 60 * 60;
constexpr double kFrameSeconds = 1.0 / 60.0;
// Game time an autoplayed level may take (a level, a death, a revive and the panels) when the run was
// given no time limit of its own.
constexpr long long kAutoplaySecondsPerLevel = 300;

// The code converts to the callers' optional<int>, so `return Refuse(...)` both prints the reason
// and stops the parse.
int Refuse(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 2;
}

// A value that is another option means the value itself was left out ("--frames --data-dir x").
bool IsMissing(const std::string& text) { return text.empty() || text.rfind("--", 0) == 0; }

// Reads a whole-number option given as text; returns an exit code when it is missing or out of range.
template <class T>
std::optional<int> ReadCount(const std::string& name, const std::optional<std::string>& text, long long min,
                             long long max, std::optional<T>& out) {
  // An option that was not given is no error, and `out` keeps what it had.
  if (!text) return std::nullopt;
  if (IsMissing(*text)) return Refuse(name + " needs a value");
  // One leading sign is allowed and digits alone must follow: "+5" passes, "-" and "5x" do not.
  // strtoll by itself would stop quietly at the "x" and return 5.
  std::size_t sign = (*text)[0] == '-' || (*text)[0] == '+' ? 1 : 0;
  bool digits = text->size() > sign && text->find_first_not_of("0123456789", sign) == std::string::npos;
  bool negative = (*text)[0] == '-';
  // strtoll sets errno on overflow but does not clear it on success, so a stale ERANGE would
  // refuse a good number.
  errno = 0;
  long long v = digits ? std::strtoll(text->c_str(), nullptr, 10) : 0;
  // Too large gets its own message, which names the upper bound. A negative number that overflows
  // also sets ERANGE, but it goes on to the "at least" message below.
  if (digits && !negative && (errno == ERANGE || v > max)) {
    return Refuse(name + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  }
  if (!digits || errno == ERANGE || v < min)
    return Refuse(name + " needs a whole number of at least " + std::to_string(min));
  // The range check must come first: the callers' limits are what make this cast fit, up to
  // 4294967295 for an unsigned seed.
  out = static_cast<T>(v);
  return std::nullopt;
}

// Rounds to whole frames as FrameLimit does: 0.017 s is 1.02 frames and passes as 1, while 0.005 s
// is 0.3 frames, rounds to 0 and is refused.
std::optional<int> ReadSeconds(const std::optional<std::string>& text, std::optional<double>& out) {
  if (!text) return std::nullopt;
  if (IsMissing(*text)) return Refuse("--seconds needs a value");
  char* end = nullptr;
  // strtod also reads "inf" and "nan", hence the isfinite test. Text without a number leaves `end`
  // at its start, so the test for trailing characters catches that too.
  double v = std::strtod(text->c_str(), &end);
  // At least one frame must run, and the frame count must fit.
  if (*end != '\0' || !std::isfinite(v) || std::lround(v / kFrameSeconds) < 1 || v > kMaxSeconds) {
    return Refuse("--seconds needs a number of seconds from 0.017 (one frame) to 86400 (a day)");
  }
  out = v;
  return std::nullopt;
}

// Options naming a file or folder: given empty, they would silently mean something else.
std::optional<int> RefuseEmptyPaths(const CLI::App& app, const Options& o) {
  const std::pair<const char*, const std::string*> paths[] = {
      {"--data-dir", &o.dataDir},
      {"--content-dir", &o.contentDir},
      {"--input-script", &o.inputScript},
      {"--log-file", &o.logFile},
      {"--scene", &o.scene},
      {"--services", &o.servicesFile},
      {"--events", &o.eventsFile},
      {"--screenshot", &o.screenshot},
      {"--record-input", &o.recordInput},
  };
  for (const auto& [name, value] : paths) {
    // An option left out and one given as "" both leave an empty string; only the count tells them
    // apart.
    if (app.count(name) > 0 && value->empty())
      return Refuse(std::string(name) + " needs a value, not an empty name");
  }
  return std::nullopt;
}

// CLI11's messages for a missing value name its type; ours say what the option needs.
int ParseFailure(const CLI::App& app, const CLI::ParseError& e) {
  // Keeps the option's name from the front of the message, up to the colon. A message of another
  // shape falls through and is printed as it is.
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    std::string what = e.what();
    auto colon = what.find(':');
    if (what.rfind("--", 0) == 0 && colon != std::string::npos)
      return Refuse(what.substr(0, colon) + " needs a value");
  }
  // The result is then 0 rather than empty, so the caller still stops, but with success.
  if (e.get_exit_code() == 0) return app.exit(e);  // --help
  return Refuse(e.what());
}

// "--autoplay" alone is the decent player; "--autoplay=random:SEED" the seeded sloppy one.
std::optional<int> ReadAutoplay(const std::string& text, Options& out) {
  // The bare flag arrives as "decent", the default in its declaration, so empty text leaves the
  // autopilot off.
  if (text.empty()) return std::nullopt;
  out.autoplay = true;
  if (text == "decent") return std::nullopt;
  const std::string prefix = "random:";
  std::optional<std::string> seed;
  if (text.rfind(prefix, 0) == 0) seed = text.substr(prefix.size());
  std::optional<long long> value;
  // Ten digits are enough for 4294967295 and too few to make stoll throw. 9999999999 gets through
  // here and is refused by the range check below.
  if (seed && !seed->empty() && seed->size() <= 10 &&
      seed->find_first_not_of("0123456789") == std::string::npos) {
    value = std::stoll(*seed);
  }
  if (!value || *value > 4294967295LL) {
    return Refuse(
        "--autoplay: expected nothing or random:SEED with SEED a whole number from 0 to "
        "4294967295, got '" +
        text + "'");
  }
  // Set for the seeded player only; "decent" has returned above with it empty.
  out.autoplaySeed = static_cast<unsigned>(*value);
  return std::nullopt;
}

}  // namespace

// A variable that is set but empty counts as unset. With neither one usable, the folder is
// relative to the current directory.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/furrun";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/furrun";
  return ".furrun";
}

std::optional<int> ParseCommandLine(int argc, char** argv, Options& out) {
  CLI::App app{"furrun: a runner game about fur"};
  std::optional<std::string> frames, seconds, atFrame, seed, levels, killAt;
  app.add_flag("--headless", out.headless, "Run without a window");
  app.add_option("--frames", frames, "Stop after N frames");
  app.add_option("--seconds", seconds, "Stop after S seconds of unscaled time");
  app.add_option("--seed", seed, "Seed of the random generator");
  app.add_option("--data-dir", out.dataDir, "Where the settings store and logs live");
  app.add_option("--content-dir", out.contentDir, "Root of the game's content");
  app.add_option("--input-script", out.inputScript, "Timed finger events to play");
  app.add_option("--log-file", out.logFile, "Also write the log here");
  app.add_option("--scene", out.scene, "Scene to start with (name or address)");
  app.add_option("--services", out.servicesFile, "Configuration of the phone services (JSON)");
  // A vector option would otherwise go on taking the words after its first value; this way each
  // --remote takes one.
  app.add_option("--remote", out.remoteValues, "Replace one remote value: KEY=VALUE (repeatable)")
      ->allow_extra_args(false);
  app.add_option("--events", out.eventsFile, "Where the services' event log goes (JSON lines)");
  std::string window;
  app.add_option("--window", window, "Window size WxH in pixels (default 540x960)");
  app.add_option("--screenshot", out.screenshot, "Write a frame to this PNG file and exit");
  app.add_option("--at-frame", atFrame, "Frame the screenshot is taken at (default 1)");
  app.add_option("--record-input", out.recordInput,
                 "Write the finger input of this run to a replayable script");
  std::string autoplay;
  app.add_flag("--autoplay{decent}", autoplay,
               "Let the autopilot play; --autoplay=random:SEED plays a seeded sloppy player");
  app.add_flag("--print-state-hash", out.printStateHash, "Print the runner's final state and its hash");
  app.add_option("--autoplay-levels", levels,
                 "With --autoplay: play N levels through the result panels, then print a line per level");
  app.add_flag("--print-profile", out.printProfile, "Print the profile's level id and gold at exit");
  app.add_option("--kill-at-frame", killAt, "Headless: SIGKILL the process before frame N (crash tests)");
  // Used after a failed parse as well as a good one. The order here decides which of several bad
  // numbers is reported.
  auto readNumbers = [&]() -> std::optional<int> {
    if (auto code = ReadCount("--frames", frames, 1, kMaxFrames, out.frames)) return code;
    if (auto code = ReadCount("--at-frame", atFrame, 1, kMaxFrames, out.atFrame)) return code;
    if (auto code = ReadCount("--seed", seed, 0, 4294967295LL, out.seed)) return code;
    if (auto code = ReadCount("--autoplay-levels", levels, 1, 10000, out.autoplayLevels)) return code;
    if (auto code = ReadCount("--kill-at-frame", killAt, 1, kMaxFrames, out.killAtFrame)) return code;
    return ReadSeconds(seconds, out.seconds);
  };
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // "--frames --data-dir x" takes "--data-dir" as the count and fails on "x": name the first mistake.
    if (auto code = readNumbers(); code && e.get_exit_code() != 0) return code;
    // A request for help gets here even beside a bad number, because its exit code is 0.
    return ParseFailure(app, e);
  }
  if (auto code = readNumbers()) return code;
  // Must run before the default data folder is filled in, and before the disk checks, which skip
  // empty names.
  if (auto code = RefuseEmptyPaths(app, out)) return code;
  if (auto code = ReadAutoplay(autoplay, out)) return code;
  if (out.autoplayLevels && !out.autoplay) return Refuse("--autoplay-levels needs --autoplay");
  // Three levels give 3 * 300 * 60 = 54000 frames. The largest count, 10000 levels, gives
  // 180000000, which still fits an int.
  if (out.autoplay && !out.frames && !out.seconds) {
    // Without a limit the run would stop at the plain run's few seconds, before a level is played.
    out.frames =
        static_cast<int>(std::max(1, out.autoplayLevels.value_or(1)) * kAutoplaySecondsPerLevel * 60);
  }
  if (out.autoplay && !out.inputScript.empty())
    return Refuse("--autoplay plays with the finger an --input-script also moves; give one of them");
  for (const auto& [name, value] : {std::pair{"--content-dir", &out.contentDir}}) {
    // With an error code the test returns false instead of throwing, so a path that cannot be
    // examined is refused like a missing one.
    std::error_code ec;
    if (!value->empty() && !std::filesystem::is_directory(*value, ec))
      return Refuse(std::string(name) + ": '" + *value + "' is not a folder");
  }
  for (const auto& [name, value] :
       {std::pair{"--input-script", &out.inputScript}, std::pair{"--services", &out.servicesFile}}) {
    std::error_code ec;
    if (!value->empty() && !std::filesystem::is_regular_file(*value, ec))
      return Refuse(std::string(name) + ": '" + *value + "' is not a file");
  }
  if (!window.empty()) {
    int w = 0, h = 0;
    char tail = 0;
    // The %c is there to catch trailing text: "540x960" converts two items, "540x960px" three and
    // "540" one, and only two is accepted.
    if (std::sscanf(window.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 16384 ||
        h > 16384) {
      return Refuse("--window: expected WxH with sizes 16..16384, got '" + window + "'");
    }
    out.windowWidth = w;
    out.windowHeight = h;
  }
  if (out.atFrame && out.screenshot.empty()) return Refuse("--at-frame needs --screenshot");
  // Only the headless loop reads this option, so in a window it would have no effect.
  if (out.killAtFrame && !out.headless) return Refuse("--kill-at-frame needs --headless");
  if (!out.screenshot.empty() && out.headless)
    return Refuse("--screenshot needs a window; it cannot be combined with --headless");
  if (out.dataDir.empty()) out.dataDir = DefaultDataDir();
  return std::nullopt;
}

}  // namespace furrun
