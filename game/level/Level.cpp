/*
 * Turns level numbers into table rows and hands the chosen row to LevelAssembler. GetLevelId maps
 * a profile id to a row number, and GenLevel fetches that row and starts the build. Both tables
 * are cached per world and read on first lookup; SetTables and ResetTables write to the same
 * cache. A table that fails to load is cached as empty, so it is not read again until ResetTables.
 */
#include "game/level/Level.h"

#include <cstdlib>

#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"
#include "game/boot/LoadManagerAbValues.h"
#include "game/boot/tables/PackagedTables.h"
#include "game/level/LevelAssembler.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Level)

namespace {

// The tables, read on first use, belong to the world that read them.
struct LevelTables {
  // No value means not read yet; an empty vector means the read failed or gave no rows.
  std::optional<std::vector<Table::LevelCfg>> levels;
  std::optional<std::vector<Table::EnvironmentCfg>> environments;
};

// With no current world the shared fallback is emptied on each call, so nothing is kept: lookups
// read the files again and rows given to SetTables are gone by the next call.
LevelTables& LoadedTables() {
  static LevelTables none;
  engine::World* world = engine::World::Current();
  if (!world) {
    none = LevelTables{};
    return none;
  }
  return world->services().Get<LevelTables>();
}

// The A/B choice of level table with every key at its shipped value.
struct ShippedLevelTable : Table::AbValues {
  std::string GetABTestValueByKey(std::string_view key, std::string_view def) const override {
    return key == "LevelCfg" ? "LevelCfg" : std::string(def);
  }
};

const std::vector<Table::LevelCfg>& LevelRows() {
  LevelTables& t = LoadedTables();
  if (!t.levels) {
    auto loaded = Table::LevelCfg::LoadBytes(Table::PackagedTables(), LoadManagerAbValues{});
    // A remote choice of table that cannot be read leaves the shipped table to play.
    if (!loaded &&
        Table::LevelTableFile(LoadManagerAbValues{}) != Table::LevelTableFile(ShippedLevelTable{})) {
      engine::Log::Error("level table: " + loaded.error() + "; using " +
                         Table::LevelTableFile(ShippedLevelTable{}));
      loaded = Table::LevelCfg::LoadBytes(Table::PackagedTables(), ShippedLevelTable{});
    }
    if (!loaded) engine::Log::Error("level table: " + loaded.error());
    t.levels = loaded ? std::move(loaded.value()) : std::vector<Table::LevelCfg>{};
  }
  return *t.levels;
}

const std::vector<Table::EnvironmentCfg>& EnvironmentRows() {
  LevelTables& t = LoadedTables();
  if (!t.environments) {
    auto loaded = Table::EnvironmentCfg::LoadBytes(Table::PackagedTables());
    if (!loaded) engine::Log::Error("environment table: " + loaded.error());
    t.environments = loaded ? std::move(loaded.value()) : std::vector<Table::EnvironmentCfg>{};
  }
  return *t.environments;
}

}  // namespace

void Level::ResetTables() { LoadedTables() = LevelTables{}; }

void Level::SetTables(std::vector<Table::LevelCfg> levels, std::vector<Table::EnvironmentCfg> environments) {
  LevelTables& t = LoadedTables();
  t.levels = std::move(levels);
  t.environments = std::move(environments);
}

Table::LevelCfg Level::GetLevelCfg(int id) {
  const auto& rows = LevelRows();
  if (id >= 1 && id <= static_cast<int>(rows.size())) return rows[static_cast<std::size_t>(id - 1)];
  engine::Log::Error("level " + std::to_string(id) + " is not a row of the level table (1.." +
                     std::to_string(rows.size()) + "); playing row 1");
  // Calling front() on an empty vector is undefined, so an empty table gives a default row
  // instead.
  if (rows.empty()) return Table::LevelCfg{};
  return rows.front();
}

int Level::GetLevelCfgCount() { return static_cast<int>(LevelRows().size()); }

int Level::LevelIdFor(int loadingLevelId, int rowCount) {
  // Returning here keeps the modulo below from dividing by zero.
  if (rowCount <= 0) return 1;
  if (loadingLevelId < 0) loadingLevelId = 0;
  if (loadingLevelId < rowCount) return loadingLevelId + 1;
  // A table of ten rows or fewer has no rows past the first ten to cycle through.
  if (rowCount <= 10) return loadingLevelId % rowCount + 1;
  // With 30 rows, id 29 still plays row 30 through the branch above. Id 30 gives 20 % 20 + 11 =
  // 11, id 49 gives row 30, and id 50 starts again at row 11.
  return (loadingLevelId - 10) % (rowCount - 10) + 11;
}

int Level::GetLevelId(int loadingLevelId) { return LevelIdFor(loadingLevelId, GetLevelCfgCount()); }

std::optional<Table::EnvironmentCfg> Level::GetEnvironmentCfg(int id) {
  const auto& rows = EnvironmentRows();
  if (id >= 1 && id <= static_cast<int>(rows.size())) return rows[static_cast<std::size_t>(id - 1)];
  engine::Log::Error("environment " + std::to_string(id) + " is not a row of the environment table (1.." +
                     std::to_string(rows.size()) + ")");
  return std::nullopt;
}

engine::GameObject* Level::GenLevel(int id, engine::Transform* parent, std::function<void()> action) {
  // Built in the parent's world (the caller moves the root under it), else in the current one.
  engine::World* world = parent ? &parent->gameObject().world() : engine::World::Current();
  // Without a world nothing is built and `action` is never called.
  if (!world) return nullptr;
  Table::LevelCfg row = GetLevelCfg(id);
  return LevelAssembler::Start(*world, row, std::move(action));
}

engine::Color Level::HexToColor(const std::string& hex) {
  auto channel = [&hex](std::size_t at) {
    if (at + 2 > hex.size()) return 0.0f;
    char* end = nullptr;
    std::string pair = hex.substr(at, 2);
    long v = std::strtol(pair.c_str(), &end, 16);
    // strtol stops at the first character that is not a hex digit, so a pair counts only when both
    // characters were consumed: "80" gives 128 / 255, about 0.5, and "8G" gives 0.
    if (end != pair.c_str() + 2) return 0.0f;
    return static_cast<float>(v) / 255.0f;
  };
  engine::Color c{channel(0), channel(2), channel(4), 1};
  // Six digits leave alpha at 1. A seventh digit alone is half a pair, which reads as 0 and makes
  // the colour fully transparent.
  if (hex.size() > 6) c.a = channel(6);
  return c;
}

}  // namespace game
