#pragma once
// Shared helpers: catalogue loads with automatic suffixes, child lookup by name, the seeded integers,
// the coin flight and the material rendering-mode switch.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/AssetCatalogue.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "game/boot/RenderingMode.h"
#include "game/effects/GoldFlyEffect.h"
#include "game/effects/GoldInfo.h"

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

class Common {
 public:
  static constexpr int RANDOM_MAX = 2147483647;
  /// The coin layout of flights that give none.
  static constexpr const std::array<GoldInfo, 14>& g_goldCfg = kDefaultGoldLayout;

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

  /// The first node named `name` below `root`: a direct child (or a relative path holding "/") wins;
  /// otherwise each child's subtree in child order, searched the same way. Null when none (or no root).
  static engine::Transform* seekChildByName(const engine::Transform* root, std::string_view name);

  /// `root`'s direct children in order; none (not an empty list) when it has no children.
  static std::optional<std::vector<engine::Transform*>> getChilds(const engine::Transform* root);
  /// `root`'s direct children, then for each child in order its own GetAllChilds appended. For A(A1(X), A2),
  /// B(B1) that is A, B, A1, A2, X, B1. None when `root` has no children.
  static std::optional<std::vector<engine::Transform*>> GetAllChilds(const engine::Transform* root);

  /// Advances the seeded generator and returns a value from 0 to max - 1. `max` must be at least 1.
  static int GetRandomNum(int max);
  /// `max` when min == max; otherwise lo + GetRandomNum(hi - lo) for the smaller lo and larger hi,
  /// so a value from lo to hi - 1 whichever order the bounds come in.
  static int GetRandomNumEx(int min, int max);
  /// The generator state (drawn from the engine's generator, 1000000..9999998, on first use).
  static int Seed();
  /// Sets the generator state (replays and tests).
  static void SetSeed(int seed);

  /// Coin flight from `pos` to `toPos` (both local to `parent`): one coin per layout entry (the default
  /// 14-coin layout when `goldCfg` is null) showing `goldSkin` from "UI Sprite Atlas", scaled by
  /// entry scale × `scale` and turned `rotate` degrees about z. With `isPlayDisperseAction` the coins
  /// spread to their offsets and grow from nothing in 0.3 s, else they start there. Each coin waits
  /// its departure delay (GoldFlightTiming), flies in 0.5 s, fades in 0.05 s, then `listener` gets the
  /// arrival number (0, 1, 2... in arrival order) and the coin is destroyed. `onLastArrival` runs once,
  /// right after the listener has heard the last coin land (at once for an empty layout).
  static void playGoldFlyEffect(engine::Vec3 pos, engine::Vec3 toPos, const std::string& goldSkin,
                                engine::Transform* parent, std::function<void(int)> listener, float scale = 1,
                                const std::vector<GoldInfo>* goldCfg = nullptr,
                                bool isPlayDisperseAction = true, float rotate = 0,
                                std::function<void()> onLastArrival = {}) {
    GoldFlyEffect::Play(pos, toPos, goldSkin, parent, std::move(listener), scale, goldCfg,
                        isPlayDisperseAction, rotate, std::move(onLastArrival));
  }

  /// Switches `material` to a blend setup: "_Mode", the "RenderType" tag, "_SrcBlend", "_DstBlend",
  /// "_ZWrite", the three alpha keywords and the render queue. A number outside the four modes only
  /// sets "_Mode".
  static void SetRenderingMode(engine::Material& material, RenderingMode blendMode);

 private:
  static engine::AssetCatalogue* RequireCatalogue(const std::string& address) {
    engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Current();
    if (!catalogue) engine::Log::Error("load '" + address + "': no asset catalogue is open");
    return catalogue;
  }
  template <class T>
  static std::shared_ptr<T> Typed(const std::shared_ptr<engine::Asset>& asset, const std::string& address) {
    auto typed = std::dynamic_pointer_cast<T>(asset);
    if (!typed && asset) {
      engine::Log::Error("load '" + address + "': the asset is not of the requested type");
    }
    return typed;
  }
};

}  // namespace game
