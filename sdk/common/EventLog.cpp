#include "sdk/common/EventLog.h"

#include "engine/core/World.h"

namespace sdk {

engine::Status EventLog::Open(const std::string& path) {
  file_.close();
  file_.clear();
  file_.open(path, std::ios::binary | std::ios::trunc);
  if (!file_) return engine::Status::Fail("event log: cannot write '" + path + "'");
  path_ = path;
  for (const auto& e : entries_) file_ << e.dump() << '\n';
  file_.flush();
  return {};
}

void EventLog::Record(std::string_view service, std::string_view event, Json details) {
  Json e = Json::object();
  const engine::World* world = engine::World::Current();
  e["frame"] = world ? world->time().frameCount : 0;
  e["time"] = world ? world->time().unscaledTime : 0.0;
  e["service"] = service;
  e["event"] = event;
  if (details.is_object()) {
    for (auto& [k, v] : details.items()) e[k] = v;
  }
  if (file_.is_open()) {
    file_ << e.dump() << '\n';
    file_.flush();  // a crash or a kill still leaves everything up to here readable
  }
  entries_.push_back(std::move(e));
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
    if (line.empty()) continue;
    Json j = Json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      return R::Fail("event log '" + path + "' line " + std::to_string(number) + ": not a JSON object");
    }
    out.push_back(std::move(j));
  }
  return out;
}

}  // namespace sdk
