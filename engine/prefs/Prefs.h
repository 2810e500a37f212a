#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SettingsStore;
struct StoredValue;

/// Static access to the current world's settings store, as game code expects. Without a store set,
/// reads give the defaults and writes are dropped (tools and tests that do not need saving).
class Prefs {
 public:
  /// Lends `store` to the current world until the world ends (null takes it back). The store must
  /// outlive the world or be taken back first.
  static void SetStore(SettingsStore* store);
  /// The current world's store, or null.
  static SettingsStore* store();

  static int GetInt(std::string_view key, int def = 0);
  static float GetFloat(std::string_view key, float def = 0);
  static std::string GetString(std::string_view key, std::string_view def = "");
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  /// The raw value under `key` whatever its type (Missing without a store).
  static StoredValue Peek(std::string_view key);
  /// Runs `writes` as one transaction of the store (see SettingsStore::Transaction); without a store
  /// it just runs them.
  static void Transaction(const std::function<void()>& writes);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
};

}  // namespace engine
