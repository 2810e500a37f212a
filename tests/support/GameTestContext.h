#pragma once
// What a game test runs on: the test world with the content folder and a settings store, the game's
// component types, the phone services started from a configuration, their event log and, when asked,
// a clock the test sets. Every game fixture builds on this one context.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "sdk/Services.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

struct GameTestOptions {
  /// The content folder; empty for the checkout's own.
  std::string content;
  /// Whether the catalogue also reads the build's tables and fur layouts (see TestWorldOptions).
  bool builtContent = true;
  /// The settings store's file; empty for one in a scratch folder.
  std::string settingsFile;
  /// The services' configuration, used unless `servicesFile` is given.
  sdk::ServicesConfig services;
  /// A services configuration file (as the game's --services reads it).
  std::string servicesFile;
  /// Whether the services start with each world; else a test starts them (StartServices).
  bool startServices = true;
  /// Seed of the world's random generator; none keeps the engine's.
  std::optional<std::uint32_t> seed = 1;
  /// Whether the game's clocks read `clock` (UtcClock) and `localClock` (the engine's local wall clock)
  /// instead of the system's.
  bool fixedClock = false;
};

class GameTestContext : public TestWorld {
 public:
  /// Throws std::runtime_error when the services configuration cannot be read.
  explicit GameTestContext(GameTestOptions options = {});
  ~GameTestContext() override;

  /// The shipped services configuration, content/services/services.json.
  static std::string ShippedServicesFile();

  /// The running services (started with the world, or by StartServices).
  sdk::Services& services() { return *services_; }
  bool servicesStarted() const { return services_ != nullptr; }
  sdk::EventLog& events() { return services_->events(); }
  /// Starts the services from `config`, ending any that run.
  sdk::Services& StartServices(const sdk::ServicesConfig& config);
  /// Loads a scene by name or address into the world, as the game's --scene does.
  engine::Status LoadScene(const std::string& name) { return world().LoadScene(name); }
  /// A new run: a new world on the same content and settings store, with new services when they start
  /// with each world (else none until the test starts them).
  void Restart() override;

  /// What the game's clock reads with `fixedClock` (seconds since the epoch).
  double clock = 1'700'000'000.0;
  /// What the local wall clock reads with `fixedClock` (local seconds since 1970-01-01 00:00).
  double localClock = 1'700'000'000.0;

 private:
  void AttachGame();
  void StartConfiguredServices();

  GameTestOptions options_;
  std::unique_ptr<sdk::Services> services_;
};

}  // namespace testing_support
