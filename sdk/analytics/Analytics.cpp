/*
 * Keeps the analytics state in memory and records its changes and design events in the event log.
 * The constructor itself schedules the remote-configs flag and the tracking outcome through the
 * dispatcher, so both arrive on later frames whether or not Initialize is called.
 */
#include "sdk/analytics/Analytics.h"

#include <algorithm>

namespace sdk {

namespace {
constexpr const char* kAnalyticsService = "analytics";

// Text other than the three names below reads as NotDetermined, so an unrecognised setting still
// ends in a fired outcome.
TrackingAuthorisation ParseOutcome(const std::string& s) {
  if (s == "restricted") return TrackingAuthorisation::Restricted;
  if (s == "denied") return TrackingAuthorisation::Denied;
  if (s == "authorised") return TrackingAuthorisation::Authorised;
  return TrackingAuthorisation::NotDetermined;
}
}  // namespace

const char* ToString(TrackingAuthorisation outcome) {
  switch (outcome) {
    case TrackingAuthorisation::NotDetermined:
      return "notDetermined";
    case TrackingAuthorisation::Restricted:
      return "restricted";
    case TrackingAuthorisation::Denied:
      return "denied";
    case TrackingAuthorisation::Authorised:
      return "authorised";
  }
  return "notDetermined";
}

Analytics::Analytics(const AnalyticsConfig& config, Dispatch& dispatch, EventLog& log)
    : config_(config), log_(log), dimensionValues_(config.customDimension01Values), tracking_(dispatch) {
  if (config_.remoteConfigsReadyDelay) {
    dispatch.After(*config_.remoteConfigsReadyDelay, [this] {
      remoteReady_ = true;
      log_.Record(kAnalyticsService, "RemoteConfigsReady");
    });
  }
  if (config_.trackingAuthorisation) {
    TrackingAuthorisation outcome = ParseOutcome(*config_.trackingAuthorisation);
    // The callback holds a bare `this`: the object must live until the callback has run or the
    // dispatcher is destroyed.
    dispatch.After(config_.trackingDelay, [this, outcome] {
      log_.Record(kAnalyticsService, "TrackingAuthorisation", {{"outcome", ToString(outcome)}});
      tracking_.Fire(outcome);
    });
  }
}

void Analytics::Initialize() {
  log_.Record(kAnalyticsService, "Initialize", {{"first", !initialized_}});
  initialized_ = true;
}

void Analytics::SetAvailableCustomDimensions01(std::vector<std::string> values) {
  // Recorded before the move empties `values`. A dimension set earlier stays, even when the new
  // list lacks it.
  log_.Record(kAnalyticsService, "SetAvailableCustomDimensions01", {{"values", values}});
  dimensionValues_ = std::move(values);
}

void Analytics::SetCustomDimension01(const std::string& value) {
  // The match is exact and an empty list refuses every value. With "a" and "b" allowed, "c" is
  // logged as not accepted and the earlier dimension remains.
  bool allowed = std::find(dimensionValues_.begin(), dimensionValues_.end(), value) != dimensionValues_.end();
  log_.Record(kAnalyticsService, "SetCustomDimension01", {{"value", value}, {"accepted", allowed}});
  if (allowed) dimension_ = value;
}

void Analytics::AddDesignEvent(const std::string& eventId, float value) {
  log_.Record(kAnalyticsService, "DesignEvent",
              {{"id", eventId}, {"value", value}, {"initialised", initialized_}});
}

void Analytics::SetUseBuildNumber(bool use) {
  useBuildNumber_ = use;
  log_.Record(kAnalyticsService, "SetUseBuildNumber", {{"use", use}});
}

}  // namespace sdk
