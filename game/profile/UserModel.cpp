#include "game/profile/UserModel.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/common/WorldState.h"
#include "game/profile/IdListText.h"

namespace game {
namespace {

// Wiring set once at start-up (where the settings asset lives), not state.
ProfileSettingsSource& DefaultSource() {
  static ProfileSettingsSource source;
  return source;
}

// A source set for one world only.
struct WorldSource {
  ProfileSettingsSource source;
};

}  // namespace

void UserModel::SetDefaultSettingsSource(ProfileSettingsSource source) {
  DefaultSource() = std::move(source);
}

void UserModel::SetSettingsSource(ProfileSettingsSource source) {
  CurrentWorldState<WorldSource>().source = std::move(source);
}

ProfileSettings UserModel::Settings() {
  if (auto* own = FindWorldState<WorldSource>(); own && own->source) return own->source();
  return DefaultSource() ? DefaultSource()() : ProfileSettings{};
}

UserModel::UserModel()
    : levelIdKey(gameKey + "levelId"),
      goldKey(gameKey + "gold"),
      randomLevelIdKey(gameKey + "randomLevelId"),
      selectPropIdKey(gameKey + "PropId"),
      unlockPropIdsKey(gameKey + "unlockPropIds"),
      selectSkinIdKey(gameKey + "SkinId"),
      unlockSkinIdsKey(gameKey + "unlockSkinIds") {
  using engine::Prefs;
  ProfileSettings settings = Settings();
  // A forced start level replaces the stored one for this run only; the store keeps its value.
  levelId = settings.loadLevel == -1 ? Prefs::GetInt(levelIdKey, 0) : settings.loadLevel - 1;
  gold = Prefs::GetInt(goldKey, 0);
  randomLevelId = Prefs::GetInt(randomLevelIdKey, 0);
  selectPropId = Prefs::GetInt(selectPropIdKey, 0);
  unlockPropList = ReadIdList(unlockPropIdsKey);
  selectSkinId = Prefs::GetInt(selectSkinIdKey, 0);
  unlockSkinList = ReadIdList(unlockSkinIdsKey);
}

std::vector<int> UserModel::ReadIdList(const std::string& key) {
  IdListParse parsed = ParseIdList(engine::Prefs::GetString(key, "0"));
  // The profile never writes a bad piece; a damaged list keeps every id that can still be read.
  for (const std::string& piece : parsed.skipped) {
    engine::Log::Error("profile: skipped unreadable id '" + piece + "' in saved list '" + key + "'");
  }
  return parsed.ids;
}

void UserModel::SetGold(int value) {
  gold = value;
  engine::Prefs::SetInt(goldKey, gold);
  OnGoldChange.Emit(gold);
}

void UserModel::SetLevelId(int value) {
  levelId = value;
  engine::Prefs::SetInt(levelIdKey, levelId);
  randomLevelId = PickRandomLevelId(value);
  engine::Prefs::SetInt(randomLevelIdKey, randomLevelId);
}

int UserModel::PickRandomLevelId(int levelIdValue) const {
  int candidate = levelIdValue + 1;
  int levelCount = Settings().levelCount;
  if (levelCount < 1) {
    // No level range to draw from: keep the plain next number rather than divide by zero.
    engine::Log::Error("profile: levelCount " + std::to_string(levelCount) +
                       " is not a level range; random level number left at " + std::to_string(candidate));
    return candidate;
  }
  if (candidate > levelCount) {
    int r = engine::Random::Range(1, levelCount + 1);
    if (r == randomLevelId) r = (r + 1) % levelCount + 1;
    candidate = r;
  }
  return candidate;
}

void UserModel::SetRandomLevelId(int value) {
  randomLevelId = value;
  engine::Prefs::SetInt(randomLevelIdKey, randomLevelId);
}

void UserModel::SetSelectPropId(int value) {
  selectPropId = value;
  engine::Prefs::SetInt(selectPropIdKey, selectPropId);
}

void UserModel::SetSelectSkinId(int value) {
  selectSkinId = value;
  engine::Prefs::SetInt(selectSkinIdKey, selectSkinId);
}

void UserModel::UnlockProp(int id) {
  unlockPropList.push_back(id);
  engine::Prefs::SetString(unlockPropIdsKey, FormatIdList(unlockPropList));
}

void UserModel::UnlockSkin(int id) {
  unlockSkinList.push_back(id);
  engine::Prefs::SetString(unlockSkinIdsKey, FormatIdList(unlockSkinList));
}

bool UserModel::IsUnlockProp(int id) const {
  return std::find(unlockPropList.begin(), unlockPropList.end(), id) != unlockPropList.end();
}

bool UserModel::IsUnlockSkin(int id) const {
  return std::find(unlockSkinList.begin(), unlockSkinList.end(), id) != unlockSkinList.end();
}

}  // namespace game
