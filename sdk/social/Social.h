#pragma once
#include <functional>

#include "sdk/common/Dispatch.h"
#include "sdk/common/EventLog.h"
#include "sdk/common/ServicesConfig.h"

namespace sdk {

/// The social service: start-up, app activation, the advertiser flags and the hide-game notification.
class Social {
 public:
  Social(const SocialConfig& config, Dispatch& dispatch, EventLog& log);

  bool IsInitialized() const { return initialized_; }
  /// Starts the service; `onInit(success)` follows after the configured delay. `onHideGame(isGameShown)`
  /// is called whenever the service covers (false) or uncovers (true) the game.
  void Init(std::function<void(bool success)> onInit, std::function<void(bool isGameShown)> onHideGame);
  void ActivateApp();
  void SetAdvertiserTrackingEnabled(bool enabled);
  void SetAutoLogAppEventsEnabled(bool enabled);
  void SetAdvertiserIDCollectionEnabled(bool enabled);

  /// The service covers or uncovers the game (a login page, a share dialog...).
  void CoverGame(bool covered);

 private:
  SocialConfig config_;
  Dispatch& dispatch_;
  EventLog& log_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::function<void(bool)> onHideGame_;
};

}  // namespace sdk
