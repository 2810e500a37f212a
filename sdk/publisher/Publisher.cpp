/*
 * Plays the publisher's part from its configuration: Initialize schedules the loaded and ready
 * notifications, and remote reads look up keys in the configured map. The two notifications run on
 * separate timers, so their delays decide which comes first. Level results are logged at once, and
 * their callbacks go through the dispatcher.
 */
#include "sdk/publisher/Publisher.h"

#include <charconv>

#include "engine/log/Log.h"

namespace sdk {

namespace {
constexpr const char* kPublisherService = "publisher";

// A missing name or score is written as null, so level entries carry the same three keys either
// way.
Json LevelDetails(int level, const std::optional<std::string>& name, std::optional<int> score) {
  Json d = {{"level", level}};
  d["name"] = name ? Json(*name) : Json(nullptr);
  d["score"] = score ? Json(*score) : Json(nullptr);
  return d;
}
}  // namespace

Publisher::Publisher(const PublisherConfig& config, Dispatch& dispatch, EventLog& log)
    : config_(config), dispatch_(dispatch), log_(log), loaded_(dispatch), ready_(dispatch) {}

void Publisher::Initialize() {
  log_.Record(kPublisherService, "Initialize", {{"first", !initialized_}});
  // A repeated call has been logged with first false by now; returning here keeps the timers from
  // being scheduled twice.
  if (initialized_) return;
  initialized_ = true;
  dispatch_.After(config_.loadedDelay, [this] {
    log_.Record(kPublisherService, "Loaded",
                {{"success", config_.loadedSuccess}, {"remoteConfigError", config_.remoteConfigError}});
    // Fires for a failed load as well, so listeners must check the success flag.
    loaded_.Fire(config_.loadedSuccess, config_.remoteConfigError);
  });
  dispatch_.After(config_.readyDelay, [this] {
    log_.Record(kPublisherService, "Ready");
    // Does not depend on the load having succeeded. isReady() is already true when the listeners
    // run, because Fire marks the signal before delivering.
    ready_.Fire();
  });
}

int Publisher::GetRemoteInt(const std::string& key, int def) {
  int value = def;
  bool found = false;
  if (auto it = config_.remote.find(key); it != config_.remote.end()) {
    const std::string& text = it->second;
    int parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text must be a number that fits an int. "12" gives 12; "12a" stops before the end,
    // and " 12", "+12" or an overflowing number sets an error, so these give `def`.
    if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
      value = parsed;
      found = true;
    } else {
      engine::Log::Error("publisher: remote value '" + key + "' is '" + text +
                         "', not a whole number; using the default " + std::to_string(def));
    }
  }
  // remote is false both for an absent key and for text that failed to parse; the logged value is
  // then the default.
  log_.Record(kPublisherService, "GetRemoteInt",
              {{"key", key}, {"default", def}, {"value", value}, {"remote", found}});
  return value;
}

std::string Publisher::GetRemoteString(const std::string& key, const std::string& def) {
  auto it = config_.remote.find(key);
  bool found = it != config_.remote.end();
  // An empty remote value counts as found and is returned instead of `def`.
  std::string value = found ? it->second : def;
  log_.Record(kPublisherService, "GetRemoteString",
              {{"key", key}, {"default", def}, {"value", value}, {"remote", found}});
  return value;
}

void Publisher::Log(const std::string& message) {
  log_.Record(kPublisherService, "Log", {{"message", message}});
  engine::Log::Info(message);
}

void Publisher::LevelStarted(int level, std::optional<std::string> name, std::optional<int> score) {
  log_.Record(kPublisherService, "LevelStarted", LevelDetails(level, name, score));
}

void Publisher::LevelCompleted(int level, std::optional<std::string> name, int score,
                               std::function<void()> done) {
  LevelResult("LevelCompleted", level, name, score, std::move(done));
}

void Publisher::LevelFailed(int level, std::optional<std::string> name, int score,
                            std::function<void()> done) {
  LevelResult("LevelFailed", level, name, score, std::move(done));
}

// Shared by completed and failed levels, which differ only in the event name.
void Publisher::LevelResult(const char* event, int level, const std::optional<std::string>& name, int score,
                            std::function<void()> done) {
  log_.Record(kPublisherService, event, LevelDetails(level, name, score));
  // A delay of 0 means the next frame, so `done` never runs inside the caller's own call. An empty
  // `done` is skipped.
  if (done) dispatch_.After(0, std::move(done));
}

void Publisher::ShowPrivacyPage() { log_.Record(kPublisherService, "ShowPrivacyPage"); }

void Publisher::ShowCrossPromo() {
  crossPromo_ = true;
  log_.Record(kPublisherService, "ShowCrossPromo");
}

void Publisher::HideCrossPromo() {
  crossPromo_ = false;
  log_.Record(kPublisherService, "HideCrossPromo");
}

}  // namespace sdk
