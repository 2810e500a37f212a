#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"

namespace game {

/// The developer settings asset, one named resource ("resources/GMSettings.asset.json"), loaded on
/// first use and kept for the run (the current world). Its A/B list holds every A/B key the game reads with
/// its default.
class GMSettings : public engine::DataAsset {
 public:
  /// One A/B setting: its key, its default value, and whether the remote value may replace it.
  struct ABTestInfo {
    std::string key;
    std::string def = "Default";
    bool enabled = true;
    template <class F>
    static void Reflect(F& f) {
      f.Add("key", &ABTestInfo::key);
      f.Add("def", &ABTestInfo::def);
      f.Add("enabled", &ABTestInfo::enabled);
    }
  };

  bool isAutoLoadLevel = true;
  int loadLevel = -1;
  int levelCount = 30;
  bool isMouseUpGameOver = false;
  std::vector<ABTestInfo> ABTestInfos;

  template <class F>
  static void Reflect(F& f) {
    f.Add("isAutoLoadLevel", &GMSettings::isAutoLoadLevel);
    f.Add("loadLevel", &GMSettings::loadLevel);
    f.Add("levelCount", &GMSettings::levelCount);
    f.Add("isMouseUpGameOver", &GMSettings::isMouseUpGameOver);
    f.Add("ABTestInfos", &GMSettings::ABTestInfos);
  }

  /// The asset, loaded through the current catalogue on first use. Null while it is missing or broken
  /// (a broken one logs "Could not get GMSettings: " and the reason); every access then tries again.
  static GMSettings* Instance();
  /// Forgets the loaded asset, so the next access reads it again.
  static void Reset();
};

}  // namespace game
