#pragma once
#include <string>
#include <vector>

#include "sdk/common/Dispatch.h"
#include "sdk/common/EventLog.h"
#include "sdk/common/ServicesConfig.h"
#include "sdk/common/Signal.h"

namespace sdk {

/// The player's answer to the advertiser-tracking prompt.
enum class TrackingAuthorisation { NotDetermined, Restricted, Denied, Authorised };

/// The analytics service: design events, custom dimension 01 and its allowed values, the remote-configs
/// ready flag, the build-number setting and the tracking-authorisation outcome.
class Analytics {
 public:
  Analytics(const AnalyticsConfig& config, Dispatch& dispatch, EventLog& log);

  void Initialize();
  bool isInitialized() const { return initialized_; }

  /// True once the configured delay has passed since the services started (never when none is set).
  bool IsRemoteConfigsReady() const { return remoteReady_; }

  /// The settings' list of allowed custom-dimension-01 values.
  const std::vector<std::string>& AvailableCustomDimensions01() const { return dimensionValues_; }
  void SetAvailableCustomDimensions01(std::vector<std::string> values);
  /// Sets custom dimension 01; a value outside the allowed list is refused (logged, not kept).
  void SetCustomDimension01(const std::string& value);
  const std::string& customDimension01() const { return dimension_; }

  void AddDesignEvent(const std::string& eventId, float value);
  /// The settings switch that reports the application's build number as the build.
  void SetUseBuildNumber(bool use);
  bool useBuildNumber() const { return useBuildNumber_; }

  /// The tracking-authorisation outcome, once, also to late listeners (next frame). Never fires when
  /// the configuration has no prompt.
  OnceSignal<TrackingAuthorisation>& onTrackingAuthorisation() { return tracking_; }

 private:
  AnalyticsConfig config_;
  EventLog& log_;
  bool initialized_ = false;
  bool remoteReady_ = false;
  bool useBuildNumber_ = false;
  std::vector<std::string> dimensionValues_;
  std::string dimension_;
  OnceSignal<TrackingAuthorisation> tracking_;
};

const char* ToString(TrackingAuthorisation outcome);

}  // namespace sdk
