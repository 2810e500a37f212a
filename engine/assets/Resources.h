#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetCatalogue.h"

namespace engine {

/// Named settings assets kept in one folder of the content root ("resources/" by default), found by
/// name without their suffix: LoadResource("GMSettings") loads "resources/GMSettings.asset.json"
/// when ".asset.json" is a registered loader extension. Loads go through the catalogue, so they share
/// its cache and loaders.
class Resources {
 public:
  explicit Resources(AssetCatalogue& catalogue, std::string folder = "resources");

  /// The one file "<folder>/<name><suffix>" for a registered suffix. Fails naming every address
  /// tried when none exists, or every match when more than one does.
  Result<std::shared_ptr<Asset>> LoadResource(std::string_view name);

  /// LoadResource, then a type check.
  template <class T>
  Result<std::shared_ptr<T>> LoadResourceAs(std::string_view name) {
    auto found = FindAddress(name);
    if (!found) return Result<std::shared_ptr<T>>::Fail(found.error());
    return catalogue_.LoadAs<T>(found.value());
  }

  /// The address LoadResource would load, with the same errors.
  Result<std::string> FindAddress(std::string_view name) const;

 private:
  AssetCatalogue& catalogue_;
  std::string folder_;
};

}  // namespace engine
