#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

/// The levels of the platform log: a warning is something the player may miss (an optional screen left out),
/// an error is bad data or a failure.
enum class LogLevel { Info, Warning, Error };

/// Plain-text log lines to standard error and, once opened, to a log file.
/// Sinks let tests and tools see every line that was written.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  /// An ordinary line.
  static void Info(std::string_view message);
  /// A warning line: the game goes on as designed, but something optional is missing.
  static void Warning(std::string_view message);
  /// An error line.
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  /// Also append every line to `path` (created if missing, never through a symbolic link). Returns false
  /// with a message on failure.
  static bool OpenFile(const std::string& path, std::string* error = nullptr);
  static void CloseFile();
  /// The first failed write to the log file since it was opened (reported once), empty while none.
  static std::string FileError();

  /// Standard error output can be silenced (tests that provoke errors on purpose).
  static void SetStderrEnabled(bool enabled);

  /// Adds a sink that receives every line; returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

}  // namespace engine
