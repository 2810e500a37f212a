/*
 * Layers the game onto the engine test world: the base class builds the world from translated
 * options, then AttachGame sets the clocks and, if asked, starts the services on it. The services
 * are built on one particular world, so they end before that world is replaced or destroyed.
 */
#include "tests/support/GameTestContext.h"

#include <stdexcept>

#include "engine/core/LocalClock.h"
#include "game/GameTypes.h"
#include "game/services/UtcClock.h"

namespace testing_support {
namespace {
TestWorldOptions WorldOptions(const GameTestOptions& o) {
  // Runs while the base class is being initialised, so the game's types are registered before any
  // world exists.
  game::RegisterGameTypes(engine::TypeRegistry::Global());
  return {.content = o.content.empty() ? TestWorld::ShippedContent() : o.content,
          .builtContent = o.builtContent,
          .settingsStore = true,
          .settingsFile = o.settingsFile,
          .seed = o.seed};
}
}  // namespace

GameTestContext::GameTestContext(GameTestOptions options)
    : TestWorld(WorldOptions(options)), options_(std::move(options)) {
  AttachGame();
}

GameTestContext::~GameTestContext() { services_.reset(); }

std::string GameTestContext::ShippedServicesFile() { return ShippedContent() + "/services/services.json"; }

sdk::Services& GameTestContext::StartServices(const sdk::ServicesConfig& config) {
  // The running services end before their successors are built, so two sets never share the world.
  services_.reset();
  services_ = std::make_unique<sdk::Services>(world(), config);
  return *services_;
}

void GameTestContext::Restart() {
  services_.reset();
  TestWorld::Restart();
  AttachGame();
}

void GameTestContext::AttachGame() {
  // The clocks belong to the world, so each new one is set again.
  if (options_.fixedClock) {
    // The lambda reads the member at each call, so a test can move `clock` mid-run.
    game::UtcClock::SetSource([this] { return clock; });
    engine::LocalClock::SetSource([this] { return localClock; });
  }
  if (options_.startServices) StartConfiguredServices();
}

void GameTestContext::StartConfiguredServices() {
  sdk::ServicesConfig config = options_.services;
  if (!options_.servicesFile.empty()) {
    auto loaded = sdk::LoadServicesConfig(options_.servicesFile);
    if (!loaded) throw std::runtime_error(loaded.error());
    config = loaded.value();
  }
  StartServices(config);
}

}  // namespace testing_support
