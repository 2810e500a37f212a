#pragma once
#include <functional>
#include <optional>
#include <string>

#include "sdk/common/Dispatch.h"
#include "sdk/common/EventLog.h"
#include "sdk/common/ServicesConfig.h"
#include "sdk/common/Signal.h"

namespace sdk {

/// The publisher service: start-up with loaded and ready notifications, remote values, a logger, level
/// notifications, the privacy page and the cross-promotion widget.
class Publisher {
 public:
  Publisher(const PublisherConfig& config, Dispatch& dispatch, EventLog& log);

  /// Starts the service; loaded and ready follow after their delays. Later calls are logged and change
  /// nothing (the notifications happen once per process).
  void Initialize();
  bool isInitialized() const { return initialized_; }
  bool isReady() const { return ready_.fired(); }

  /// Loaded: a success flag and the remote-config error code. Each listener hears it once, also when
  /// it connects afterwards (on the next frame):  onLoaded().Connect(this, [this](bool ok, int e) {...});
  OnceSignal<bool, int>& onLoaded() { return loaded_; }
  /// Ready, with the same once-per-listener rule.
  OnceSignal<>& onReady() { return ready_; }

  /// A remote value as an integer; `def` when absent or not an integer.
  int GetRemoteInt(const std::string& key, int def);
  /// A remote value as text; `def` when absent.
  std::string GetRemoteString(const std::string& key, const std::string& def);

  /// The service's logger: an ordinary line of the platform log.
  void Log(const std::string& message);

  /// Level notifications; `level` is the 1-based level number the player sees.
  void LevelStarted(int level, std::optional<std::string> name, std::optional<int> score);
  /// `done` runs on a later frame.
  void LevelCompleted(int level, std::optional<std::string> name, int score, std::function<void()> done);
  void LevelFailed(int level, std::optional<std::string> name, int score, std::function<void()> done);

  void ShowPrivacyPage();
  void ShowCrossPromo();
  void HideCrossPromo();
  bool isCrossPromoShown() const { return crossPromo_; }

 private:
  void LevelResult(const char* event, int level, const std::optional<std::string>& name, int score,
                   std::function<void()> done);

  PublisherConfig config_;
  Dispatch& dispatch_;
  EventLog& log_;
  bool initialized_ = false;
  bool crossPromo_ = false;
  OnceSignal<bool, int> loaded_;
  OnceSignal<> ready_;
};

}  // namespace sdk
