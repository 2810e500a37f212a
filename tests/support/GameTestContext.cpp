/*
 * Adds the phone services to the test world and rebuilds both together on a restart.
 */
#include "tests/support/GameTestContext.h"

#include <stdexcept>

#include "game/GameTypes.h"

namespace testing_support {
namespace {
// Called while the base class is being built, so the game's types are registered before the world
// exists.
TestWorldOptions WorldOptions(const GameTestOptions& o) {
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  return {o.content.empty() ? TestWorld::ShippedContent() : o.content, true, o.seed};
}
}  // namespace

GameTestContext::GameTestContext(GameTestOptions options)
    : TestWorld(WorldOptions(options)), options_(std::move(options)) {
  StartServices();
}

GameTestContext::~GameTestContext() { services_.reset(); }

std::string GameTestContext::ShippedServicesFile() { return ShippedContent() + "/services/services.json"; }

// Services are bound to one world, so they go before it and are made anew on the next.
void GameTestContext::Restart() {
  services_.reset();
  TestWorld::Restart();
  StartServices();
}

// A services file replaces the configuration given in code entirely.
void GameTestContext::StartServices() {
  sdk::ServicesConfig config = options_.services;
  if (!options_.servicesFile.empty()) {
    auto loaded = sdk::LoadServicesConfig(options_.servicesFile);
    if (!loaded) throw std::runtime_error(loaded.error());
    config = loaded.value();
  }
  services_ = std::make_unique<sdk::Services>(world(), config);
}

}  // namespace testing_support
