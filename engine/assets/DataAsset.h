#pragma once
// Settings assets: plain records with registered fields, stored as JSON files ending ".asset.json":
//   {"type": "GameSettings", "fields": {"startLevel": 3, "title": "run"}}
// A type registers once (DataAssetTypes::Register<GameSettings>("GameSettings")); the loader checks the
// file against the fields and names the file and field of any error.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/core/FieldCodecFwd.h"

namespace engine {

/// Base of settings assets.
class DataAsset : public Asset {};

class DataAssetTypes {
 public:
  using Reader = std::function<Result<std::shared_ptr<Asset>>(const Json& fields, ReadContext& ctx)>;

  /// Makes `name` load as T, a DataAsset with `static void Reflect(FieldList<T>&)`. The calling unit
  /// includes engine/core/FieldCodec.h (for T's field table).
  template <class T>
  static void Register(const std::string& name) {
    Add(name, [](const Json& fields, ReadContext& ctx) -> Result<std::shared_ptr<Asset>> {
      auto asset = std::make_shared<T>();
      if (auto s = ReadStruct(StructFields<T>(), asset.get(), fields, ctx); !s) {
        return Result<std::shared_ptr<Asset>>::Fail(s.error());
      }
      return std::shared_ptr<Asset>(asset);
    });
  }
  static void Add(const std::string& name, Reader reader);
  static const Reader* Find(const std::string& name);
};

/// Registers the ".asset.json" loader with the catalogue.
void InstallDataAssetLoader(AssetCatalogue& catalogue);

}  // namespace engine
