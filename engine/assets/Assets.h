#pragma once
// Static access to the running game's asset catalogue, as game code expects (like Prefs for the store).
#include "engine/assets/AssetCatalogue.h"

namespace engine {

class Assets {
 public:
  /// The catalogue game code loads through; null (the default) means none is available. The caller
  /// keeps it alive while set.
  static void SetCatalogue(AssetCatalogue* catalogue);
  static AssetCatalogue* catalogue();
};

}  // namespace engine
