#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "sdk/ads/Ads.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/common/Dispatch.h"
#include "sdk/common/EventLog.h"
#include "sdk/common/ServicesConfig.h"
#include "sdk/haptics/Haptics.h"
#include "sdk/publisher/Publisher.h"
#include "sdk/review/Review.h"
#include "sdk/social/Social.h"

namespace engine {
class World;
}

namespace sdk {

/// The phone services of one run, delivering their notifications through `world`'s frame loop.
/// While it lives it is `world`'s Current(); the game reaches it only through game/services. It must
/// not outlive its world.
class Services {
 public:
  Services(engine::World& world, const ServicesConfig& config);
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  /// The current world's services (the newest made for it), or null.
  static Services* Current();
  /// `world`'s services, or null.
  static Services* Of(engine::World& world);

  Publisher& publisher() { return publisher_; }
  Analytics& analytics() { return analytics_; }
  Ads& ads() { return ads_; }
  Social& social() { return social_; }
  Review& review() { return review_; }
  Haptics& haptics() { return haptics_; }
  EventLog& events() { return events_; }
  /// Delivers notifications on later frames (for presenters that need a clock of their own).
  Dispatch& dispatch() { return dispatch_; }
  const ServicesConfig& config() const { return config_; }

 private:
  engine::World& world_;
  ServicesConfig config_;
  EventLog events_;
  Dispatch dispatch_;
  Publisher publisher_;
  Analytics analytics_;
  Ads ads_;
  Social social_;
  Review review_;
  Haptics haptics_;
};

/// How the executable starts the services.
struct ServicesOptions {
  std::string configFile;                    // the JSON configuration
  std::vector<std::string> remoteOverrides;  // "KEY=VALUE" pieces replacing single remote values
  std::string eventsFile;                    // the event log (started afresh)
};

/// Reads the configuration, applies the overrides and opens the event log. Errors name what was wrong.
engine::Result<std::unique_ptr<Services>> StartServices(engine::World& world, const ServicesOptions& options);

}  // namespace sdk
