#include "game/modes/common/SideModeFlow.h"

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/level/GameUI.h"
#include "game/profile/UserModel.h"

namespace game {

int SideModeFlow::LevelIndex(int stored, int levelMax) {
  if (stored < 0) return 0;
  if (levelMax == 0) return stored;
  if (levelMax < 0) return 0;
  return stored % levelMax;
}

std::string SideModeFlow::MainLevelText() { return std::to_string(UserModel::Instance().LevelId()); }

void SideModeFlow::ReturnToMainScene(engine::World& world) {
  world.LoadSceneAsync(kMainScene, engine::LoadSceneMode::Single);
}

void SideModeFlow::GiveUpMissing(engine::World& world, const std::string& mode, const std::string& what) {
  engine::Log::Error(mode + ": " + what + "; back to the main scene at level " +
                     std::to_string(UserModel::Instance(world).LevelId() + 1));
  ReturnToMainScene(world);
}

void SideModeFlow::ShowGainTip(GameUI& ui, int count) {
  const engine::Vec2 at(static_cast<float>(engine::Screen::width() / 2 + 140),
                        static_cast<float>(engine::Screen::height() / 2));
  ui.ShowTips("+" + std::to_string(count), at, engine::Color{0.188f, 0.915f, 0.0561143f, 1},
              engine::Color{1, 1, 1, 1}, engine::Vec2(2, 2), 200, 100, 1.2f, 0.1f, 2, true);
}

}  // namespace game
