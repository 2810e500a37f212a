#pragma once
// The catalogue in the frame loop: asynchronous loads complete once a frame, after the delayed calls
// and routines and before the tweens. InstallDefaultLoaders adds it, so the game and every test run
// the same frame.
#include <memory>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/World.h"

namespace engine {

class CatalogueSystem : public WorldSystem {
 public:
  explicit CatalogueSystem(AssetCatalogue& catalogue)
      : catalogue_(&catalogue), alive_(catalogue.lifetime()) {}

  /// The catalogue this system updates, or null once it is gone.
  AssetCatalogue* catalogue() const { return alive_.expired() ? nullptr : catalogue_; }
  void OnAsyncCompletions() override {
    if (AssetCatalogue* c = catalogue()) c->Update();
  }

  /// Adds a system for `catalogue` to `world` unless it already has one; returns it.
  static CatalogueSystem& Install(World& world, AssetCatalogue& catalogue);

 private:
  AssetCatalogue* catalogue_;
  std::weak_ptr<const void> alive_;
};

}  // namespace engine
