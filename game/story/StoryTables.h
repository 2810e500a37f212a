#pragma once
// The story tables: episodes and their chat rows, read on first use and kept by the world that read
// them. Episode n is row n - 1, chat id n is row n - 1.
#include <vector>

#include "game/boot/tables/StoryCfg.h"
#include "game/boot/tables/StoryChatCfg.h"

namespace game {

struct StoryTables {
  static const std::vector<Table::StoryCfg>& Stories();
  static const std::vector<Table::StoryChatCfg>& Chats();
  /// Episode `id` (row id - 1), or null beyond the list.
  static const Table::StoryCfg* StoryById(int id);
  /// Chat `id` (row id - 1), or null beyond the list.
  static const Table::StoryChatCfg* ChatById(int id);
  /// The first episode in list order that plays at profile level id `levelId`, or null.
  static const Table::StoryCfg* StoryAt(int levelId);
  /// Replaces the current world's tables (tests).
  static void Set(std::vector<Table::StoryCfg> stories, std::vector<Table::StoryChatCfg> chats);
};

}  // namespace game
