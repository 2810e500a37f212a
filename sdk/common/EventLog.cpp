/*
 * Builds one JSON entry per record, stamps it with the current world's frame and time, writes it
 * to the file if one is open and keeps it in a bounded queue. Find and Count search that queue
 * alone, while ReadFile parses a file without needing a log instance.
 */
#include "sdk/common/EventLog.h"

#include <fstream>

#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"

namespace sdk {

namespace {

// Service details carry remote values and names from outside; JSON text must be valid UTF-8.
void SanitizeStrings(Json& j) {
  if (j.is_string()) {
    const std::string& text = j.get_ref<const std::string&>();
    if (engine::FirstBadUtf8(text) != std::string::npos) j = engine::SanitizeUtf8(text);
  } else if (j.is_array()) {
    for (Json& item : j) SanitizeStrings(item);
  } else if (j.is_object()) {
    // Keys cannot be changed in place, so the object is rebuilt. Two keys that become equal once
    // cleaned leave one member, holding the later value.
    Json clean = Json::object();
    for (auto& [k, v] : j.items()) {
      SanitizeStrings(v);
      clean[engine::SanitizeUtf8(k)] = std::move(v);
    }
    j = std::move(clean);
  }
}

}  // namespace

engine::Status EventLog::Open(const std::string& path) {
  // The previous file is let go first, so after a failed Open there is no file and records stay in
  // memory only.
  file_.reset();
  auto opened = engine::OutputFile::Open(path, "event log");
  if (!opened) return engine::Status::Fail(opened.error());
  file_ = std::move(opened.value());
  path_ = path;
  // Replays the entries still in memory, so records made before opening reach the file too. After
  // 1500 records, the file starts with the 477th.
  for (const auto& e : entries_) WriteLine(e);
  return file_->ok() ? engine::Status{} : engine::Status::Fail(file_->error());
}

void EventLog::WriteLine(const Json& entry) {
  if (!file_ || !file_->ok()) return;
  // Written at once: a crash or a kill still leaves everything up to here readable.
  if (auto s = file_->Write(entry.dump() + '\n'); !s) engine::Log::Error(s.error());
}

void EventLog::Record(std::string_view service, std::string_view event, Json details) {
  Json e = Json::object();
  const engine::World* world = engine::World::Current();
  // Without a current world, both frame and time are 0.
  e["frame"] = world ? world->time().frameCount : 0;
  e["time"] = world ? world->time().unscaledTime : 0.0;
  e["service"] = engine::SanitizeUtf8(service);
  e["event"] = engine::SanitizeUtf8(event);
  if (details.is_object()) {
    SanitizeStrings(details);
    // Details share the top level with the standard fields, so a detail with the same name
    // replaces the field.
    for (auto& [k, v] : details.items()) e[k] = v;
  }
  WriteLine(e);
  entries_.push_back(std::move(e));
  ++recorded_;
  // Record 1025 pushes out the first entry, while recorded_ goes on to 1025.
  if (entries_.size() > kKeptInMemory) entries_.pop_front();
}

std::vector<Json> EventLog::Find(std::string_view service, std::string_view event) const {
  std::vector<Json> out;
  for (const auto& e : entries_) {
    if (e["service"] == service && e["event"] == event) out.push_back(e);
  }
  return out;
}

std::size_t EventLog::Count(std::string_view service, std::string_view event) const {
  return Find(service, event).size();
}

engine::Result<std::vector<Json>> EventLog::ReadFile(const std::string& path) {
  using R = engine::Result<std::vector<Json>>;
  std::ifstream in(path, std::ios::binary);
  if (!in) return R::Fail("event log: cannot read '" + path + "'");
  std::vector<Json> out;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Blank lines are skipped but still counted, so the number in an error matches the file.
    if (line.empty()) continue;
    // The false turns exceptions off: bad text comes back as a discarded value, and one such line
    // fails the whole read.
    Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      return R::Fail("event log '" + path + "' line " + std::to_string(number) + ": not a JSON object");
    }
    out.push_back(std::move(j));
  }
  return out;
}

}  // namespace sdk
