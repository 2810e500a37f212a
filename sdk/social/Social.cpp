/*
 * Simulates the social service: Init completes after a delay with the configured outcome, and
 * CoverGame plays the service hiding or showing the game. The other calls are only recorded.
 */
#include "sdk/social/Social.h"

namespace sdk {

namespace {
constexpr const char* kService = "social";
}

Social::Social(const SocialConfig& config, Dispatch& dispatch, EventLog& log)
    : config_(config), dispatch_(dispatch), log_(log) {}

void Social::Init(std::function<void(bool)> onInit, std::function<void(bool)> onHideGame) {
  log_.Record(kService, "Init");
  // A call during a pending or after a successful start is recorded, but its callbacks are
  // dropped. After a failed start both flags are false, so Init can run again.
  if (initializing_ || initialized_) return;
  initializing_ = true;
  onHideGame_ = std::move(onHideGame);
  dispatch_.After(config_.initDelay, [this, onInit = std::move(onInit)] {
    // Both flags are settled before onInit runs, so the callback already sees the final
    // IsInitialized().
    initializing_ = false;
    initialized_ = config_.initSucceeds;
    log_.Record(kService, "InitCompleted", {{"success", initialized_}});
    if (onInit) onInit(initialized_);
  });
}

void Social::ActivateApp() { log_.Record(kService, "ActivateApp"); }

void Social::SetAdvertiserTrackingEnabled(bool enabled) {
  log_.Record(kService, "SetAdvertiserTrackingEnabled", {{"enabled", enabled}});
}

void Social::SetAutoLogAppEventsEnabled(bool enabled) {
  log_.Record(kService, "SetAutoLogAppEventsEnabled", {{"enabled", enabled}});
}

void Social::SetAdvertiserIDCollectionEnabled(bool enabled) {
  log_.Record(kService, "SetAdvertiserIDCollectionEnabled", {{"enabled", enabled}});
}

void Social::CoverGame(bool covered) {
  log_.Record(kService, "HideGame", {{"isGameShown", !covered}});
  if (onHideGame_) onHideGame_(!covered);
}

}  // namespace sdk
