#include "sdk/Services.h"

#include <vector>

namespace sdk {

namespace {
// Live services, newest last; one destroyed out of order simply leaves the list.
std::vector<Services*>& Live() {
  static std::vector<Services*> live;
  return live;
}
}  // namespace

Services::Services(engine::World& world, const ServicesConfig& config)
    : config_(config),
      dispatch_(world),
      publisher_(config_.publisher, dispatch_, events_),
      analytics_(config_.analytics, dispatch_, events_),
      ads_(config_.ads, dispatch_, events_),
      social_(config_.social, dispatch_, events_),
      review_(config_.review, dispatch_, events_),
      haptics_(events_) {
  Live().push_back(this);
}

Services::~Services() { std::erase(Live(), this); }

Services* Services::Current() { return Live().empty() ? nullptr : Live().back(); }

engine::Result<std::unique_ptr<Services>> StartServices(engine::World& world,
                                                        const ServicesOptions& options) {
  using R = engine::Result<std::unique_ptr<Services>>;
  auto config = LoadServicesConfig(options.configFile);
  if (!config) return R::Fail(config.error());
  for (const auto& o : options.remoteOverrides) {
    if (auto s = ApplyRemoteOverride(config.value(), o); !s) return R::Fail(s.error());
  }
  auto services = std::make_unique<Services>(world, config.value());
  if (!options.eventsFile.empty()) {
    if (auto s = services->events().Open(options.eventsFile); !s) return R::Fail(s.error());
  }
  return services;
}

}  // namespace sdk
