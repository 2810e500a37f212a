/*
 * Builds the phone services around one shared event log and dispatcher and makes them findable
 * through the world. StartServices loads the configuration, applies the overrides in order and
 * only then constructs, because each service takes its settings at construction.
 */
#include "sdk/Services.h"

#include "engine/core/World.h"

namespace sdk {

Services::Services(engine::World& world, const ServicesConfig& config)
    : world_(world),
      config_(config),
      dispatch_(world),
      publisher_(config_.publisher, dispatch_, events_),
      analytics_(config_.analytics, dispatch_, events_),
      ads_(config_.ads, dispatch_, events_),
      social_(config_.social, dispatch_, events_),
      review_(config_.review, dispatch_, events_),
      haptics_(events_) {
  // Registered last, so a lookup finds only fully built services; the destructor withdraws before
  // the members go.
  world.services().Provide(*this);
}

Services::~Services() { world_.services().Withdraw(*this); }

Services* Services::Of(engine::World& world) { return world.services().Find<Services>(); }

Services* Services::Current() {
  engine::ServiceRegistry* services = engine::ServiceRegistry::Current();
  return services ? services->Find<Services>() : nullptr;
}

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
    // On failure the unique_ptr destroys the new services, which also withdraws them from the
    // world.
    if (auto s = services->events().Open(options.eventsFile); !s) return R::Fail(s.error());
  }
  return services;
}

}  // namespace sdk
