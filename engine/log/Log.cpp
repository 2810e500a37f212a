/*
 * Sends each log line to standard error, to an optional file and to the registered sinks. All of
 * them live in one shared state behind a mutex, which every access takes. Write does its output
 * under the lock but calls the sinks after releasing it.
 */
#include "engine/log/Log.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <optional>

#include "engine/core/Utf8.h"
#include "engine/io/OutputFile.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::optional<OutputFile> file;
  std::string fileError;  // the first failed write, reported once
  bool stderrEnabled = true;
  int nextSinkId = 1;
  std::map<int, Log::Sink> sinks;
};

// A local static is built on first use, so logging also works from the constructors of other
// static objects.
LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning:
      return "[warning] ";
    case LogLevel::Error:
      return "[error] ";
    case LogLevel::Info:
      break;
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
  auto& s = State();
  std::map<int, Sink> sinks;
  // Lines carry text from outside (remote values, file names): keep them valid UTF-8 for every reader.
  std::string text = SanitizeUtf8(message);
  std::string failure;
  {
    std::lock_guard lock(s.mutex);
    std::string line = Prefix(level) + text + "\n";
    if (s.stderrEnabled) std::fwrite(line.data(), 1, line.size(), stderr);
    if (s.file && s.file->ok()) {
      if (Status w = s.file->Write(line); !w) {
        s.fileError = w.error();
        failure = w.error();
        // Printed directly, because a call to Error here would lock the mutex this thread already
        // holds.
        if (s.stderrEnabled) std::fprintf(stderr, "[error] %s\n", failure.c_str());
      }
    }
    // The copy lets sinks run without the lock, so a sink may itself log or add and remove sinks
    // without deadlock.
    sinks = s.sinks;
  }
  for (auto& [id, sink] : sinks) {
    // Sinks get the text without prefix or newline, and after it the file failure if this line
    // caused one.
    sink(level, text);
    if (!failure.empty()) sink(LogLevel::Error, failure);
  }
}

bool Log::OpenFile(const std::string& path, std::string* error) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  auto f = OutputFile::Open(path, "log file", OutputFile::Mode::Append);
  if (!f) {
    if (error) *error = SanitizeUtf8(f.error());
    return false;
  }
  // Reached only on success, so a failed open leaves the current log file in use.
  s.file = std::move(f.value());
  s.fileError.clear();
  return true;
}

void Log::CloseFile() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) {
    // A close error is kept only if no earlier write failed, so FileError still gives the first
    // cause.
    if (Status c = s.file->Close(); !c && s.fileError.empty()) s.fileError = c.error();
  }
  s.file.reset();
}

std::string Log::FileError() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.fileError;
}

void Log::SetStderrEnabled(bool enabled) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrEnabled = enabled;
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids count up and are not reused, so removing an old id twice cannot hit a newer sink.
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
