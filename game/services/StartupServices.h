#pragma once
// The phone services as the start-up scenes use them: the publisher's launch and remote values, and the
// analytics' remote-config state and custom dimension. Every call is safe without services.
#include <functional>
#include <string>

namespace engine {
class Object;
}

namespace game {

class StartupServices {
 public:
  /// True when the world has phone services.
  static bool Available();
  /// Starts the publisher service.
  static void InitializePublisher();
  /// Calls `fn(success, remoteConfigError)` once the publisher has loaded, while `owner` lives.
  static void OnPublisherLoaded(const engine::Object* owner, std::function<void(bool, int)> fn);
  /// Calls `fn` once the publisher is ready, while `owner` lives.
  static void OnPublisherReady(const engine::Object* owner, std::function<void()> fn);
  /// The publisher's remote integer `key`, or `def`.
  static int RemoteInt(const std::string& key, int def);
  /// The publisher's remote string `key`, or `def`.
  static std::string RemoteString(const std::string& key, const std::string& def);
  /// Writes `message` to the publisher's log.
  static void Log(const std::string& message);
  /// True once analytics has its remote configs.
  static bool IsRemoteConfigsReady();
  /// Sets analytics' custom dimension 01 to `value`, first adding it to the allowed values; false
  /// without services.
  static bool SetCustomDimension(const std::string& value);
};

}  // namespace game
