#include "game/boot/GMSettings.h"

#include "engine/assets/Resources.h"
#include "engine/core/FieldCodec.h"
#include "engine/log/Log.h"
#include "game/common/WorldState.h"
#include "game/profile/UserModel.h"

namespace game {

namespace {

const bool kRegistered = [] {
  engine::DataAssetTypes::Register<GMSettings>("GMSettings");
  // The profile's start level and random-level range are authored in this asset.
  UserModel::SetDefaultSettingsSource([] {
    GMSettings* s = GMSettings::Instance();
    return s ? ProfileSettings{s->loadLevel, s->levelCount} : ProfileSettings{};
  });
  return true;
}();

// The asset as loaded in this run (world).
struct LoadedSettings {
  std::shared_ptr<GMSettings> settings;
};
std::shared_ptr<GMSettings>& Loaded() { return CurrentWorldState<LoadedSettings>().settings; }

}  // namespace

GMSettings* GMSettings::Instance() {
  (void)kRegistered;
  if (!engine::ServiceRegistry::Current()) return nullptr;
  auto& loaded = Loaded();
  if (loaded) return loaded.get();
  engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Current();
  if (!catalogue) return nullptr;
  engine::Resources resources(*catalogue);
  auto address = resources.FindAddress("GMSettings");
  if (!address) return nullptr;  // not shipped: no line, the next access looks again
  auto asset = catalogue->LoadAs<GMSettings>(address.value());
  if (!asset) {
    engine::Log::Error("Could not get GMSettings: " + asset.error());
    return nullptr;
  }
  loaded = asset.value();
  return loaded.get();
}

void GMSettings::Reset() {
  if (auto* loaded = FindWorldState<LoadedSettings>()) loaded->settings.reset();
}

}  // namespace game
