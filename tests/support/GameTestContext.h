#pragma once
// What a game test runs on: the test world with the content folder and a settings store, the phone
// services started from a configuration, and their event log.
#include <memory>
#include <string>

#include "engine/core/Result.h"
#include "sdk/Services.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

struct GameTestOptions {
  /// The content folder; empty for the checkout's own.
  std::string content;
  /// The services' configuration, used unless `servicesFile` is given.
  sdk::ServicesConfig services;
  /// A services configuration file (as the game's --services reads it).
  std::string servicesFile;
  /// Seed of the world's random generator.
  std::uint32_t seed = 1;
};

class GameTestContext : public TestWorld {
 public:
  /// Throws std::runtime_error when the services configuration cannot be read.
  explicit GameTestContext(GameTestOptions options = {});
  ~GameTestContext() override;

  /// The shipped services configuration, content/services/services.json.
  static std::string ShippedServicesFile();

  sdk::Services& services() { return *services_; }
  sdk::EventLog& events() { return services_->events(); }
  /// Loads a scene by name or address into the world, as the game's --scene does.
  engine::Status LoadScene(const std::string& name) { return world().LoadScene(name); }
  /// A new run: a new world on the same content and settings store, with new services.
  void Restart() override;

 private:
  void StartServices();

  GameTestOptions options_;
  std::unique_ptr<sdk::Services> services_;
};

}  // namespace testing_support
