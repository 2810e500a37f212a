#pragma once
// The player's saved profile: level reached, gold, selected and unlocked skins and props.
#include <string>
#include <vector>

#include "game/common/Multicast.h"
#include "game/common/Singleton.h"
#include "game/profile/ProfileSettings.h"

namespace game {

/// Every value lives in the settings store under gameKey + a suffix, is read once when the profile is
/// created (first Instance() in a world) and is written back at once by every setter. Main thread only.
class UserModel : public Singleton<UserModel> {
 public:
  /// Prefix of every profile key (and of the skin room's keys).
  static inline const std::string gameKey = "d_67";
  /// Emitted by SetGold with the new balance, after it is stored. It belongs to this profile, so a
  /// profile that is disposed takes its listeners with it:
  ///   UserModel::Instance().OnGoldChange.Connect(this, [this](int gold) { ... });
  Multicast<int> OnGoldChange;

  /// Where every world's profile reads loadLevel and levelCount unless the world has its own source;
  /// without one the defaults (-1, 30) apply. Set once at start-up.
  static void SetDefaultSettingsSource(ProfileSettingsSource source);
  /// The current world's own source (null falls back to the default). Set it before the first Instance().
  static void SetSettingsSource(ProfileSettingsSource source);

  /// The highest level id: the number shown to the player (level id + 1) still fits an int.
  static constexpr int kMaxLevelId = 2147483646;

  int Gold() const { return gold; }
  /// Stores, writes, then raises OnGoldChange. No clamping: a negative balance is stored as given.
  void SetGold(int value);
  /// Gold + `amount`, saturating at the int range (a full purse keeps the most it can hold).
  void AddGold(int amount);

  int LevelId() const { return levelId; }
  /// Stores and writes (clamped to 0..kMaxLevelId, with an error line when it had to be), then picks
  /// and writes the next randomLevelId.
  void SetLevelId(int value);

  /// A won level's settlement: advances the level id by one and saves `reward` as pending gold, both in
  /// one write, so a kill before the reward is paid still finds it on the next start.
  void AdvanceLevel(int reward);
  /// Replaces the pending reward (the settlement's ad multiplied it, or a panel without an advance).
  void HoldReward(int reward);
  /// Pays `amount` (saturating) and clears the pending reward in one write, then raises OnGoldChange.
  void PayReward(int amount);
  /// Gold a settlement has promised and not yet paid (0 when none).
  int PendingReward() const { return pendingReward; }

  int RandomLevelId() const { return randomLevelId; }
  void SetRandomLevelId(int value);

  int SelectPropId() const { return selectPropId; }
  void SetSelectPropId(int value);
  int SelectSkinId() const { return selectSkinId; }
  void SetSelectSkinId(int value);

  /// Appends `id` (duplicates allowed) and writes the whole list text.
  void UnlockProp(int id);
  void UnlockSkin(int id);
  bool IsUnlockProp(int id) const;
  bool IsUnlockSkin(int id) const;
  /// The live lists in unlock order.
  const std::vector<int>& GetUnlockProps() const { return unlockPropList; }
  const std::vector<int>& GetUnlockSkins() const { return unlockSkinList; }

  // Full store keys, built from gameKey at creation.
  const std::string levelIdKey;
  const std::string goldKey;
  const std::string randomLevelIdKey;
  const std::string selectPropIdKey;
  const std::string unlockPropIdsKey;
  const std::string selectSkinIdKey;
  const std::string unlockSkinIdsKey;
  const std::string pendingRewardKey;

 private:
  friend class Singleton<UserModel>;
  UserModel();
  static ProfileSettings Settings();
  static std::vector<int> ReadIdList(const std::string& key);
  /// The next random level number for a new level id (see SetLevelId).
  int PickRandomLevelId(int levelIdValue) const;
  /// A reward the last run promised and never paid: paid now, once.
  void PayLeftoverReward();

  int levelId = 0;
  int gold = 0;
  int randomLevelId = 0;
  int selectPropId = 0;
  std::vector<int> unlockPropList;
  int selectSkinId = 0;
  std::vector<int> unlockSkinList;
  int pendingReward = 0;
  bool goldLimitReported = false;  // a full purse is reported once, not at every coin
};

}  // namespace game
