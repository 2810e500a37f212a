/*
 * Loads the saved profile into memory once; from then on getters answer from memory and setters
 * update memory and store together. Construction ends by paying any reward the last run left
 * unpaid. A won level goes through AdvanceLevel, which moves the level and records the reward as
 * pending, and later PayReward, which turns it into gold and removes the pending key. SetGold and
 * PayReward emit the gold change, after their writes.
 */
#include "game/profile/UserModel.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/Random.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/common/WorldState.h"
#include "game/profile/IdListText.h"
#include "game/profile/SavedInt.h"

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

// Gold + amount within the int range; the first time a sum goes past an end, one line says so.
int GoldPlus(int gold, int amount, bool& reported) {
  // Widened before adding, since the int sum could overflow: 2147483600 + 100 is 2147483700 here
  // and is cut to 2147483647.
  std::int64_t sum = static_cast<std::int64_t>(gold) + amount;
  int kept = static_cast<int>(
      std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  if (kept != sum && !reported) {
    reported = true;
    engine::Log::Error("profile: gold " + std::to_string(gold) + " + " + std::to_string(amount) +
                       " is past the largest balance; keeping " + std::to_string(kept));
  }
  return kept;
}

}  // namespace

void UserModel::SetDefaultSettingsSource(ProfileSettingsSource source) {
  DefaultSource() = std::move(source);
}

void UserModel::SetSettingsSource(ProfileSettingsSource source) {
  CurrentWorldState<WorldSource>().source = std::move(source);
}

// Asks the source again on each call: the constructor takes loadLevel from it, while
// PickRandomLevelId rereads levelCount for every pick. A world entry holding a null source counts
// as having none.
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
      unlockSkinIdsKey(gameKey + "unlockSkinIds"),
      pendingRewardKey(gameKey + "pendingReward") {
  // loadLevel counts from 1 and -1 means not forced, so a loadLevel of 5 starts at level id 4.
  ProfileSettings settings = Settings();
  constexpr SavedIntRange kAnyInt{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  constexpr SavedIntRange kIndex{0, std::numeric_limits<int>::max()};
  // A forced start level replaces the stored one for this run only; the store keeps its value.
  levelId = settings.loadLevel == -1 ? ReadSavedInt(levelIdKey, 0, {0, kMaxLevelId}) : settings.loadLevel - 1;
  gold = ReadSavedInt(goldKey, 0, kAnyInt);
  randomLevelId = ReadSavedInt(randomLevelIdKey, 0, kIndex);
  selectPropId = ReadSavedInt(selectPropIdKey, 0, kIndex);
  unlockPropList = ReadIdList(unlockPropIdsKey);
  selectSkinId = ReadSavedInt(selectSkinIdKey, 0, kIndex);
  unlockSkinList = ReadIdList(unlockSkinIdsKey);
  pendingReward = ReadSavedInt(pendingRewardKey, 0, kIndex);
  // Runs last because it needs gold and pendingReward already read. Its emit reaches no listener,
  // as none can connect before the profile exists; later readers get the balance from Gold().
  PayLeftoverReward();
}

void UserModel::PayLeftoverReward() {
  if (!engine::Prefs::HasKey(pendingRewardKey)) return;
  // Copied because PayReward zeroes pendingReward before the log line is built.
  int reward = pendingReward;
  PayReward(reward);
  engine::Log::Info("profile: paid " + std::to_string(reward) +
                    " gold a settlement promised before the game last stopped (balance " +
                    std::to_string(gold) + ")");
}

std::vector<int> UserModel::ReadIdList(const std::string& key) {
  IdListParse parsed = ParseIdList(engine::Prefs::GetString(key, "0"));
  // The profile never writes a bad piece; a damaged list keeps every id that can still be read.
  for (const std::string& piece : parsed.skipped) {
    engine::Log::Error("profile: skipped unreadable id '" + piece + "' in saved list '" + key + "'");
  }
  return parsed.ids;
}

// The value is in memory and in the store before the emit, so a listener that calls Gold() sees
// the new balance.
void UserModel::SetGold(int value) {
  gold = value;
  engine::Prefs::SetInt(goldKey, gold);
  OnGoldChange.Emit(gold);
}

void UserModel::AddGold(int amount) { SetGold(GoldPlus(gold, amount, goldLimitReported)); }

void UserModel::SetLevelId(int value) {
  int clamped = std::clamp(value, 0, kMaxLevelId);
  if (clamped != value) {
    engine::Log::Error("profile: level id " + std::to_string(value) + " is outside 0.." +
                       std::to_string(kMaxLevelId) + "; saving " + std::to_string(clamped));
  }
  levelId = clamped;
  engine::Prefs::SetInt(levelIdKey, levelId);
  randomLevelId = PickRandomLevelId(levelId);
  engine::Prefs::SetInt(randomLevelIdKey, randomLevelId);
}

void UserModel::AdvanceLevel(int reward) {
  // Tested before adding, so the id stops at kMaxLevelId. At that end the reward is still held and
  // the random level is picked again.
  int next = levelId < kMaxLevelId ? levelId + 1 : kMaxLevelId;
  if (next == levelId) {
    engine::Log::Error("profile: level id " + std::to_string(levelId) + " is the last one; it stays there");
  }
  engine::Prefs::Transaction([&] {
    SetLevelId(next);
    HoldReward(reward);
  });
}

// Overwrites, never adds: holding 100 and then 300 leaves 300 owed. Zero or less removes the key,
// because PayLeftoverReward takes the key's presence as a debt.
void UserModel::HoldReward(int reward) {
  pendingReward = std::max(0, reward);
  if (pendingReward > 0) {
    engine::Prefs::SetInt(pendingRewardKey, pendingReward);
  } else {
    engine::Prefs::DeleteKey(pendingRewardKey);
  }
}

// Pays the given amount, whatever pendingReward held; a negative one counts as 0. The new balance
// and the removed key share one transaction, since a stop between them could pay the reward again
// on the next start.
void UserModel::PayReward(int amount) {
  gold = GoldPlus(gold, std::max(0, amount), goldLimitReported);
  pendingReward = 0;
  engine::Prefs::Transaction([&] {
    engine::Prefs::SetInt(goldKey, gold);
    engine::Prefs::DeleteKey(pendingRewardKey);
  });
  OnGoldChange.Emit(gold);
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
  // Levels up to levelCount come in order: with 30 levels, level id 29 gives 30 as it is, and id
  // 30 is the first to draw.
  if (candidate > levelCount) {
    int r = engine::Random::Range(1, levelCount + 1);
    // randomLevelId still holds the previous pick here. A repeat is shifted two places with
    // wrap-around: of 30 levels, 5 becomes 7 and 30 becomes 2.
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

// Ownership only: the selection stays as it is until SetSelectPropId.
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
