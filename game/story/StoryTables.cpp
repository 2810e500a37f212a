/*
 * Loads each story table on first use into state held by the current world and answers lookups
 * from those rows. A table that fails to load is logged once and kept as an empty list, so lookups
 * then give null and the load is not tried again.
 */
#include "game/story/StoryTables.h"

#include <optional>

#include "engine/log/Log.h"
#include "game/boot/tables/PackagedTables.h"
#include "game/common/WorldState.h"

namespace game {
namespace {

struct LoadedStoryTables {
  std::optional<std::vector<Table::StoryCfg>> stories;
  std::optional<std::vector<Table::StoryChatCfg>> chats;
};

// Without a world each call clears the fallback, so rows from one lookup do not survive the next.
LoadedStoryTables& Loaded() {
  if (engine::ServiceRegistry::Current()) return CurrentWorldState<LoadedStoryTables>();
  static LoadedStoryTables none;  // no world: nothing is kept
  none = {};
  return none;
}

template <class Row>
const Row* RowById(const std::vector<Row>& rows, int id) {
  // Ids below 1 are refused before the cast, which would turn a negative into a huge index. Id 1
  // gives row 0.
  if (id < 1 || static_cast<std::size_t>(id) > rows.size()) return nullptr;
  return &rows[static_cast<std::size_t>(id) - 1];
}

}  // namespace

const std::vector<Table::StoryCfg>& StoryTables::Stories() {
  LoadedStoryTables& t = Loaded();
  if (!t.stories) {
    auto loaded = Table::StoryCfg::LoadBytes(Table::PackagedTables());
    if (!loaded) engine::Log::Error("story table: " + loaded.error());
    t.stories = loaded ? std::move(loaded.value()) : std::vector<Table::StoryCfg>{};
  }
  return *t.stories;
}

const std::vector<Table::StoryChatCfg>& StoryTables::Chats() {
  LoadedStoryTables& t = Loaded();
  if (!t.chats) {
    auto loaded = Table::StoryChatCfg::LoadBytes(Table::PackagedTables());
    if (!loaded) engine::Log::Error("story chat table: " + loaded.error());
    t.chats = loaded ? std::move(loaded.value()) : std::vector<Table::StoryChatCfg>{};
  }
  return *t.chats;
}

const Table::StoryCfg* StoryTables::StoryById(int id) { return RowById(Stories(), id); }

const Table::StoryChatCfg* StoryTables::ChatById(int id) { return RowById(Chats(), id); }

const Table::StoryCfg* StoryTables::StoryAt(int levelId) {
  for (const Table::StoryCfg& story : Stories()) {
    if (story.whenToShow == levelId) return &story;
  }
  return nullptr;
}

// Filling both tables also keeps the packaged ones from being read later. Row pointers handed out
// earlier become invalid.
void StoryTables::Set(std::vector<Table::StoryCfg> stories, std::vector<Table::StoryChatCfg> chats) {
  LoadedStoryTables& t = Loaded();
  t.stories = std::move(stories);
  t.chats = std::move(chats);
}

}  // namespace game
