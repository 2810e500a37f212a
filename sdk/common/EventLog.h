#pragma once
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/io/OutputFile.h"

namespace sdk {

using Json = nlohmann::json;

/// Every call the game makes to a service and every notification a service delivers, one JSON object a
/// line: {"frame": 12, "time": 0.2, "service": "publisher", "event": "Initialize", ...details}.
/// "time" is unscaled seconds of the running world. Written to the file once opened; only the latest
/// kKeptInMemory entries are also kept in memory (for tests), so a long run's memory stays flat.
class EventLog {
 public:
  static constexpr std::size_t kKeptInMemory = 1024;

  /// Starts a fresh file at `path` (its folder must exist, a symbolic link is refused); later records
  /// are written at once.
  engine::Status Open(const std::string& path);
  const std::string& path() const { return path_; }
  /// The first failed write to the file (logged once), empty while none.
  std::string writeError() const { return file_ ? file_->error() : std::string(); }

  /// Appends one entry; `details` must be a JSON object (or null for none). Text that is not valid
  /// UTF-8 is kept with its bad bytes replaced by U+FFFD.
  void Record(std::string_view service, std::string_view event, Json details = nullptr);

  /// The latest entries (at most kKeptInMemory), oldest first.
  const std::deque<Json>& entries() const { return entries_; }
  /// Entries recorded so far, those no longer in memory included.
  std::size_t recorded() const { return recorded_; }
  /// Entries of one service and event, in order.
  std::vector<Json> Find(std::string_view service, std::string_view event) const;
  std::size_t Count(std::string_view service, std::string_view event) const;

  /// Reads a log file back (tests, tools). Fails naming the file and line of a bad entry.
  static engine::Result<std::vector<Json>> ReadFile(const std::string& path);

 private:
  void WriteLine(const Json& entry);

  std::string path_;
  std::optional<engine::OutputFile> file_;
  std::deque<Json> entries_;
  std::size_t recorded_ = 0;
};

}  // namespace sdk
