/*
 * Registers a log sink for an object's lifetime and copies error-level lines into a mutex-guarded
 * list, which tests read back as a snapshot.
 */
#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Log.h"

namespace prefs_test {

/// Collects the error lines written while it lives, with standard error silenced.
class LogCapture {
 public:
  LogCapture() {
    engine::Log::SetStderrEnabled(false);
    sink_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
      if (level != engine::LogLevel::Error) return;
      std::lock_guard lock(mutex_);
      errors_.emplace_back(line);
    });
  }
  ~LogCapture() {
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderrEnabled(true);
  }
  // The registered sink captures this object's address, so a copy would share a registration that
  // still writes into the first object.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> errors() const {
    std::lock_guard lock(mutex_);
    return errors_;
  }

 private:
  int sink_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> errors_;
};

}  // namespace prefs_test
