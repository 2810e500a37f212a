#pragma once
// Catalogue loads by address, with the asset type's file suffix added when the address lacks it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Prefab.h"
#include "engine/log/Log.h"

namespace engine {
class Material;
class Sprite;
class SpriteAtlas;
}  // namespace engine

namespace game {

/// The file suffix the catalogue loads add for an asset type: templates, materials, sprites and sprite
/// atlases have one; any other type is loaded by its address as given.
template <class T>
struct CatalogueSuffix {
  static constexpr std::string_view value{};
};
template <>
struct CatalogueSuffix<engine::PrefabAsset> {
  static constexpr std::string_view value{".prefab"};
};
template <>
struct CatalogueSuffix<engine::Material> {
  static constexpr std::string_view value{".mat"};
};
template <>
struct CatalogueSuffix<engine::Sprite> {
  static constexpr std::string_view value{".png"};
};
template <>
struct CatalogueSuffix<engine::SpriteAtlas> {
  static constexpr std::string_view value{".spriteatlas"};
};

struct CatalogueLoad {
  /// `path` with T's suffix appended when `isAutoAddSuffix` and the path does not already contain it.
  template <class T>
  static std::string CatalogueAddress(std::string_view path, bool isAutoAddSuffix) {
    std::string address(path);
    constexpr std::string_view suffix = CatalogueSuffix<T>::value;
    if (isAutoAddSuffix && !suffix.empty() && address.find(suffix) == std::string::npos) address += suffix;
    return address;
  }

  /// Loads the asset at `path` now (see CatalogueAddress for the suffix). Null, with an error line
  /// naming the address, when it is missing, fails to load or is not a T.
  template <class T>
  static std::shared_ptr<T> LoadFromCatalogue(std::string_view path, bool isAutoAddSuffix = true) {
    std::string address = CatalogueAddress<T>(path, isAutoAddSuffix);
    engine::AssetCatalogue* catalogue = RequireCatalogue(address);
    if (!catalogue) return nullptr;
    auto loaded = catalogue->LoadSync(address);
    if (!loaded) {
      engine::Log::Error("load '" + address + "': " + loaded.error());
      return nullptr;
    }
    return Typed<T>(loaded.value(), address);
  }

  /// Starts loading `path` and returns at once; `complete` runs on a later frame with the asset, or with
  /// null (and an error line) when the load failed or gave another type. The load's handle is released
  /// right after `complete` returns; the asset stays usable for as long as it is held.
  template <class T>
  static void LoadAsyncFromCatalogue(std::string_view path, std::function<void(std::shared_ptr<T>)> complete,
                                     bool isAutoAddSuffix = true) {
    std::string address = CatalogueAddress<T>(path, isAutoAddSuffix);
    engine::AssetCatalogue* catalogue = RequireCatalogue(address);
    if (!catalogue) return;
    engine::AssetHandle handle = catalogue->LoadAsync(address);
    handle.OnCompleted([catalogue, address, complete = std::move(complete)](const engine::AssetHandle& h) {
      std::shared_ptr<T> result;
      if (h.IsValid()) {
        if (h.Succeeded()) {
          result = Typed<T>(h.Result(), address);
        } else {
          engine::Log::Error("load '" + address + "': " + h.Error());
        }
      }
      if (complete) complete(result);
      if (h.IsValid()) catalogue->Release(h);
    });
  }

 private:
  static engine::AssetCatalogue* RequireCatalogue(const std::string& address) {
    engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Current();
    if (!catalogue) engine::Log::Error("load '" + address + "': no asset catalogue is open");
    return catalogue;
  }
  /// A picture file loaded as a sprite: the whole image, named after the file (null for anything else).
  static std::shared_ptr<engine::Sprite> SpriteOfImage(const std::shared_ptr<engine::Asset>& asset,
                                                       const std::string& address);
  template <class T>
  static std::shared_ptr<T> Typed(const std::shared_ptr<engine::Asset>& asset, const std::string& address) {
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if constexpr (std::is_same_v<T, engine::Sprite>) {
      if (!typed) typed = SpriteOfImage(asset, address);
    }
    if (!typed && asset) {
      engine::Log::Error("load '" + address + "': the asset is not of the requested type");
    }
    return typed;
  }
};

}  // namespace game
