#pragma once
#include <string>
#include <string_view>

namespace Table {

/// Read access to the remote A/B settings, as the table file choice needs it. The game passes an
/// adapter over its A/B lookup; tests pass fixed values.
class AbValues {
 public:
  virtual ~AbValues() = default;
  /// The value of `key`, or `def` when the key has none.
  virtual std::string GetABTestValueByKey(std::string_view key, std::string_view def) const = 0;
};

/// Default value of the file-choosing keys when the settings have none.
inline constexpr std::string_view kAbDefault = "Default";

/// File of the level table: the "LevelCfg" value + ".bytes".
std::string LevelTableFile(const AbValues& ab);
/// File of the skin table: with "_100" in "LevelCfg", "SkinInfoCfg_200.bytes" when character 2 of
/// "Room" is 'O' and "SkinInfoCfg_100.bytes" otherwise; without it, the "SkinCfg" value + ".bytes".
std::string SkinTableFile(const AbValues& ab);
/// True when "LevelCfg" contains "_100" (fur layouts are then read with the "new_" prefix).
bool UsesNewFurLayouts(const AbValues& ab);

}  // namespace Table
