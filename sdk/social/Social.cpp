/*
 * Simulates the social service's start-up with one delayed callback and records the other calls in
 * the event log. CoverGame uses the hide-game callback that Init stored.
 */
#include "sdk/social/Social.h"

namespace sdk {

namespace {
constexpr const char* kSocialService = "social";
}

Social::Social(const SocialConfig& config, Dispatch& dispatch, EventLog& log)
    : config_(config), dispatch_(dispatch), log_(log) {}

void Social::Init(std::function<void(bool)> onInit, std::function<void(bool)> onHideGame) {
  log_.Record(kSocialService, "Init");
  // A call during start-up or after success is only logged, and its callbacks are dropped. After a
  // failed start both flags are false, so Init can be tried again.
  if (initializing_ || initialized_) return;
  initializing_ = true;
  onHideGame_ = std::move(onHideGame);
  dispatch_.After(config_.initDelay, [this, onInit = std::move(onInit)] {
    initializing_ = false;
    initialized_ = config_.initSucceeds;
    log_.Record(kSocialService, "InitCompleted", {{"success", initialized_}});
    if (onInit) onInit(initialized_);
  });
}

void Social::ActivateApp() { log_.Record(kSocialService, "ActivateApp"); }

void Social::SetAdvertiserTrackingEnabled(bool enabled) {
  log_.Record(kSocialService, "SetAdvertiserTrackingEnabled", {{"enabled", enabled}});
}

void Social::SetAutoLogAppEventsEnabled(bool enabled) {
  log_.Record(kSocialService, "SetAutoLogAppEventsEnabled", {{"enabled", enabled}});
}

void Social::SetAdvertiserIDCollectionEnabled(bool enabled) {
  log_.Record(kSocialService, "SetAdvertiserIDCollectionEnabled", {{"enabled", enabled}});
}

void Social::CoverGame(bool covered) {
  log_.Record(kSocialService, "HideGame", {{"isGameShown", !covered}});
  // The argument is inverted: covering the game passes false. Before Init there is no callback, so
  // the change is only logged.
  if (onHideGame_) onHideGame_(!covered);
}

}  // namespace sdk
