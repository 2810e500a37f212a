#include "engine/assets/CatalogueSystem.h"

namespace engine {

CatalogueSystem& CatalogueSystem::Install(World& world, AssetCatalogue& catalogue) {
  // Installing twice must not complete loads twice a frame.
  if (auto* existing = world.GetSystem<CatalogueSystem>(); existing && existing->catalogue() == &catalogue) {
    return *existing;
  }
  auto system = std::make_shared<CatalogueSystem>(catalogue);
  CatalogueSystem& added = *system;
  world.AddSystem(std::move(system));
  return added;
}

}  // namespace engine
