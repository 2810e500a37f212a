#include "engine/log/Log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  bool stderrEnabled = true;
  int nextSinkId = 1;
  std::map<int, Log::Sink> sinks;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  auto& s = State();
  std::map<int, Sink> sinks;
  {
    std::lock_guard lock(s.mutex);
    const char* prefix = level == LogLevel::Error ? "[error] " : "";
    if (s.stderrEnabled) {
      std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    }
    if (s.file) {
      std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
      std::fflush(s.file);
    }
    sinks = s.sinks;
  }
  for (auto& [id, sink] : sinks) sink(level, message);
}

bool Log::OpenFile(const std::string& path, std::string* error) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    if (error) *error = "cannot open log file '" + path + "' for appending";
    return false;
  }
  if (s.file) std::fclose(s.file);
  s.file = f;
  return true;
}

void Log::CloseFile() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void Log::SetStderrEnabled(bool enabled) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrEnabled = enabled;
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextSinkId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

}  // namespace engine
