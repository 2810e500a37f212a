#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace sdk {

// What the stand-in services do, read from one JSON file (content/services/services.json by default).
// Delays are unscaled seconds from the services' start (or from the call that asks for something).

struct PublisherConfig {
  float loadedDelay = 0.1f;  // after Initialize
  float readyDelay = 0.2f;   // after Initialize
  bool loadedSuccess = true;
  int remoteConfigError = 0;
  /// Remote values by key, kept as text; integer reads parse them.
  std::map<std::string, std::string> remote;
};

struct AnalyticsConfig {
  /// When the remote configs read as ready; none = never.
  std::optional<float> remoteConfigsReadyDelay = 0.3f;
  std::vector<std::string> customDimension01Values;
  /// "notDetermined", "restricted", "denied", "authorised", or none (no prompt on this platform).
  std::optional<std::string> trackingAuthorisation = "notDetermined";
  float trackingDelay = 0.5f;
};

struct AdUnitConfig {
  bool loads = true;       // false: a load never finishes
  bool loadFails = false;  // true: a load ends with a load-failed notification
  float loadDelay = 0.5f;
  bool failsToShow = false;
  float duration = 3;  // seconds a shown ad stays open headless
};

struct AdsConfig {
  AdUnitConfig interstitial;
  AdUnitConfig rewarded;
  bool grantsReward = true;  // a rewarded video watched to the end pays
  bool bannerLoads = true;
};

struct SocialConfig {
  bool initSucceeds = true;
  float initDelay = 0.1f;
};

struct ReviewConfig {
  /// Error the review request ends with; none = success.
  std::optional<std::string> requestError;
  float requestDelay = 0.2f;
  float flowDuration = 1;
};

struct ServicesConfig {
  PublisherConfig publisher;
  AnalyticsConfig analytics;
  AdsConfig ads;
  SocialConfig social;
  ReviewConfig review;
};

/// Parses a configuration; `source` names it in messages. Keys left out keep the defaults above.
engine::Result<ServicesConfig> ParseServicesConfig(std::string_view text, const std::string& source);
/// Reads and parses a configuration file.
engine::Result<ServicesConfig> LoadServicesConfig(const std::string& path);
/// Applies "KEY=VALUE" to the publisher's remote values (VALUE may be empty; KEY may not).
engine::Status ApplyRemoteOverride(ServicesConfig& config, std::string_view keyEqualsValue);

}  // namespace sdk
