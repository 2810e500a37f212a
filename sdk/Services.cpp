#include "sdk/Services.h"

namespace sdk {

namespace {
Services* gCurrent = nullptr;
}

Services::Services(engine::World& world, const ServicesConfig& config)
    : config_(config),
      dispatch_(world),
      publisher_(config_.publisher, dispatch_, events_),
      analytics_(config_.analytics, dispatch_, events_),
      ads_(config_.ads, dispatch_, events_),
      social_(config_.social, dispatch_, events_),
      review_(config_.review, dispatch_, events_),
      haptics_(events_),
      previous_(gCurrent) {
  gCurrent = this;
}

Services::~Services() {
  if (gCurrent == this) gCurrent = previous_;
}

Services* Services::Current() { return gCurrent; }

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
