#pragma once
// The two developer settings the profile reads, handed in so the profile does not depend on where they
// are authored.
#include <functional>

namespace game {

struct ProfileSettings {
  /// -1: the level id comes from the store; any other value n makes the profile start at level id n - 1.
  int loadLevel = -1;
  /// Range (1..levelCount) of the stored random level number.
  int levelCount = 30;
};

/// Supplies the current settings; read when the profile is created and on every LevelId change.
using ProfileSettingsSource = std::function<ProfileSettings()>;

}  // namespace game
