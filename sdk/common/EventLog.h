#pragma once
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace sdk {

using Json = nlohmann::json;

/// Every call the game makes to a service and every notification a service delivers, one JSON object a
/// line: {"frame": 12, "time": 0.2, "service": "publisher", "event": "Initialize", ...details}.
/// "time" is unscaled seconds of the running world. Kept in memory and, once opened, in a file.
class EventLog {
 public:
  /// Starts a fresh file at `path` (its folder must exist); later records are appended and flushed.
  engine::Status Open(const std::string& path);
  const std::string& path() const { return path_; }

  /// Appends one entry; `details` must be a JSON object (or null for none).
  void Record(std::string_view service, std::string_view event, Json details = nullptr);

  const std::vector<Json>& entries() const { return entries_; }
  /// Entries of one service and event, in order.
  std::vector<Json> Find(std::string_view service, std::string_view event) const;
  std::size_t Count(std::string_view service, std::string_view event) const;

  /// Reads a log file back (tests, tools). Fails naming the file and line of a bad entry.
  static engine::Result<std::vector<Json>> ReadFile(const std::string& path);

 private:
  std::string path_;
  std::ofstream file_;
  std::vector<Json> entries_;
};

}  // namespace sdk
