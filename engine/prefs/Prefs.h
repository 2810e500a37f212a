#pragma once
#include <string>
#include <string_view>

namespace engine {

class SettingsStore;

/// Static access to the running game's settings store, as game code expects. Without a store set,
/// reads give the defaults and writes are dropped (tools and tests that do not need saving).
class Prefs {
 public:
  static void SetStore(SettingsStore* store);
  static SettingsStore* store();

  static int GetInt(std::string_view key, int def = 0);
  static float GetFloat(std::string_view key, float def = 0);
  static std::string GetString(std::string_view key, std::string_view def = "");
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
};

}  // namespace engine
