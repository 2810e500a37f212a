// The skin room's saved progress and tables, cached per world: built levels and gold still owed per
// area, gold still owed per skin. Every change is written at once, so leaving a pad mid-payment or a
// killed game keeps what was paid.
#include <algorithm>
#include <limits>
#include <optional>

#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/boot/LoadManagerAbValues.h"
#include "game/boot/tables/PackagedTables.h"
#include "game/common/WorldState.h"
#include "game/level/GameController.h"
#include "game/profile/SavedInt.h"
#include "game/profile/UserModel.h"
#include "game/skins/SkinRoom.h"

namespace game {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

// An empty optional means "not read yet", while an empty container means "read, nothing there"; a
// failed table load is therefore not repeated on each call. areaLevel has no such mark because it
// fills area by area on demand.
struct SkinRoomCaches {
  std::optional<std::vector<Table::SkinInfoCfg>> skins;
  std::optional<SkinRoom::RoomCfgs> cfgs;
  std::optional<std::map<int, int>> skinOwed;
  std::optional<std::map<int, int>> areaOwed;
  std::map<int, int> areaLevel;
};

SkinRoomCaches& Caches() { return CurrentWorldState<SkinRoomCaches>(); }

// The most an area can owe: its dearest level.
int DearestLevel(int areaId) {
  const auto& cfgs = SkinRoom::GetSkinRoomCfgs();
  auto it = cfgs.find(areaId);
  // An area without records gives 0, as does one whose prices are all zero.
  int most = 0;
  if (it != cfgs.end()) {
    for (const auto& [lv, row] : it->second) most = std::max(most, row.price);
  }
  return most;
}

// Reads the owed gold of the skins bought with gold once, on first use. Other skins get no entry,
// which is how the getter comes to return 0 and the setter to ignore them.
std::map<int, int>& SkinOwed() {
  SkinRoomCaches& c = Caches();
  if (!c.skinOwed) {
    c.skinOwed.emplace();
    for (const auto& s : SkinRoom::GetSkinInfoCfgs()) {
      if (!SkinRoom::IsBoughtWithGold(s)) continue;
      // The price is both the default and the upper limit: at 500 a new player owes 500. A
      // negative condition becomes 0, so the range cannot turn upside down.
      const int price = std::max(0, s.unlockCondition);
      (*c.skinOwed)[s.id] = ReadSavedInt(SkinRoom::SkinDiamondKey(s.id), price, {0, price});
    }
  }
  return *c.skinOwed;
}

std::map<int, int>& AreaOwed() {
  SkinRoomCaches& c = Caches();
  if (!c.areaOwed) {
    c.areaOwed.emplace();
    for (const auto& [areaId, levels] : SkinRoom::GetSkinRoomCfgs()) {
      auto first = levels.find(1);
      // Nothing saved means level 1 is still to be paid, so its price is the default. The stored
      // amount does not say which level it belongs to, so the limit is the dearest one: prices
      // 100, 300 and 200 give a default of 100 and a limit of 300.
      const int def = first != levels.end() ? first->second.price : 0;
      (*c.areaOwed)[areaId] = ReadSavedInt(SkinRoom::AreaDiamondKey(areaId), def, {0, DearestLevel(areaId)});
    }
  }
  return *c.areaOwed;
}

}  // namespace

// Area 3 is stored under the game key followed by "areaLevel3". Changing any of these three
// patterns would leave existing players' progress unread.
std::string SkinRoom::AreaLevelKey(int areaId) {
  return UserModel::gameKey + "areaLevel" + std::to_string(areaId);
}
std::string SkinRoom::AreaDiamondKey(int areaId) {
  return UserModel::gameKey + "areaDiamond" + std::to_string(areaId);
}
std::string SkinRoom::SkinDiamondKey(int skinId) {
  return UserModel::gameKey + "skinDiamond" + std::to_string(skinId);
}

bool SkinRoom::IsBoughtWithGold(const Table::SkinInfoCfg& skin) {
  // The room's own skins (type 4) are offered nowhere else, so here they are bought like gold skins.
  return skin.unlockType == 2 || skin.unlockType == 4;
}

// Which list comes back depends on whether a controller exists at the time of the call, so fetch
// it again rather than keep the reference.
const std::vector<Table::SkinInfoCfg>& SkinRoom::GetSkinInfoCfgs() {
  // The controller's own list, so its later changes (the "HairColor" swap) show here too.
  if (GameController* controller = GameController::ins()) return controller->skinInfoCfgs;
  SkinRoomCaches& c = Caches();
  if (!c.skins) {
    if (auto loaded = Table::SkinInfoCfg::LoadBytes(Table::PackagedTables(), LoadManagerAbValues{})) {
      c.skins = std::move(loaded.value());
    } else {
      engine::Log::Error("skin room: " + loaded.error() + "; the room shows no skins");
      // Stores an empty list so that the failure is logged once per world and not on each call.
      c.skins.emplace();
    }
  }
  return *c.skins;
}

const SkinRoom::RoomCfgs& SkinRoom::GetSkinRoomCfgs() {
  SkinRoomCaches& c = Caches();
  if (!c.cfgs) {
    // Filled in before loading, so a failed load leaves a usable empty table that is not loaded
    // again.
    c.cfgs.emplace();
    auto rows = Table::skinroom::LoadBytes(Table::PackagedTables());
    if (!rows) {
      engine::Log::Error("skin room: " + rows.error() + "; the room has no areas to build");
    } else {
      // A later row for the same area and level replaces the earlier one.
      for (const auto& row : rows.value()) (*c.cfgs)[row.id][row.lv] = row;
    }
  }
  return *c.cfgs;
}

// The pointer leads into the cached table, which is not changed once loaded.
const Table::skinroom* SkinRoom::GetSkinRoomCfg(int areaId, int level) {
  const RoomCfgs& cfgs = GetSkinRoomCfgs();
  auto area = cfgs.find(areaId);
  if (area == cfgs.end()) return nullptr;
  auto row = area->second.find(level);
  return row == area->second.end() ? nullptr : &row->second;
}

int SkinRoom::GetUnlockSkinNeedDiamond(int skinId) {
  auto& owed = SkinOwed();
  auto it = owed.find(skinId);
  return it == owed.end() ? 0 : it->second;
}

// An id without an entry is ignored and nothing is written. The count is stored as given, so the
// caller must keep it between 0 and the price. With isSaveData false only the cache changes, and
// the stored value stays old until a later call with true.
void SkinRoom::SetUnlockSkinNeedDiamond(int skinId, int count, bool isSaveData) {
  auto& owed = SkinOwed();
  auto it = owed.find(skinId);
  if (it == owed.end()) return;
  it->second = count;
  if (isSaveData) engine::Prefs::SetInt(SkinDiamondKey(skinId), count);
}

int SkinRoom::GetUnlockAreaNeedDiamond(int areaId) {
  auto& owed = AreaOwed();
  auto it = owed.find(areaId);
  return it == owed.end() ? 0 : it->second;
}

// Follows the same rules as the skin setter; SkinRoomArea also uses it to load the next level's
// price after an upgrade.
void SkinRoom::SetUnlockAreaNeedDiamond(int areaId, int count, bool isSaveData) {
  auto& owed = AreaOwed();
  auto it = owed.find(areaId);
  if (it == owed.end()) return;
  it->second = count;
  if (isSaveData) engine::Prefs::SetInt(AreaDiamondKey(areaId), count);
}

int SkinRoom::GetUnlockAreaLevel(int areaId) {
  auto& levels = Caches().areaLevel;
  auto it = levels.find(areaId);
  if (it == levels.end()) {
    const RoomCfgs& cfgs = GetSkinRoomCfgs();
    auto area = cfgs.find(areaId);
    // A saved level may not exceed the area's number of levels; an area not in the table has no
    // real upper limit.
    const int most = area == cfgs.end() ? kIntMax : static_cast<int>(area->second.size());
    it = levels.emplace(areaId, ReadSavedInt(AreaLevelKey(areaId), 0, {0, most})).first;
  }
  return it->second;
}

// Unlike the owed-gold setters, this also takes an area that is not in the table, and it does not
// check the level against the record count.
void SkinRoom::SetUnlockAreaLevel(int areaId, int level, bool isSaveData) {
  GetUnlockAreaLevel(areaId);
  Caches().areaLevel[areaId] = level;
  if (isSaveData) engine::Prefs::SetInt(AreaLevelKey(areaId), level);
}

bool SkinRoom::IsUnlockAllByRoomId(int roomId) {
  for (const auto& [areaId, levels] : GetSkinRoomCfgs()) {
    auto first = levels.find(1);
    // The record of level 1 decides which room an area belongs to; an area without one is passed
    // over and cannot hold the room back.
    if (first == levels.end() || first->second.roomId != roomId) continue;
    // An area of 4 levels with 3 built makes the whole room incomplete.
    if (GetUnlockAreaLevel(areaId) < static_cast<int>(levels.size())) return false;
  }
  return true;
}

}  // namespace game
