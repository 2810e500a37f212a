#pragma once
// A headless world with the stand-in services running on it, configured in code.
#include <gtest/gtest.h>

#include <memory>

#include "sdk/Services.h"
#include "tests/support/TestWorld.h"

namespace sdktest {

class ServicesFixture : public ::testing::Test {
 protected:
  /// Starts the services with `config` (call again to restart them with another one).
  sdk::Services& Start(const sdk::ServicesConfig& config = {}) {
    services.reset();
    services = std::make_unique<sdk::Services>(world.world(), config);
    return *services;
  }
  sdk::EventLog& events() { return services->events(); }
  /// Frames until `seconds` of unscaled time have passed.
  void RunFor(float seconds) { world.RunFor(seconds); }

  testing_support::TempDir dir;
  testing_support::TestWorld world;
  std::unique_ptr<sdk::Services> services;
};

}  // namespace sdktest
