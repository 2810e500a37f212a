#pragma once
// Building a level root from its row: backdrop, floor material, then the track groups one per load
// completion, chained end "EP" to start "SP".
#include <functional>

#include "game/boot/tables/LevelCfg.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

class LevelAssembler {
 public:
  /// Starts building `row` under a new inactive root in `world` and returns the root; `action` runs once
  /// the last group is placed. Each assembly carries its own state, so two may overlap.
  static engine::GameObject* Start(engine::World& world, const Table::LevelCfg& row,
                                   std::function<void()> action);
};

}  // namespace game
