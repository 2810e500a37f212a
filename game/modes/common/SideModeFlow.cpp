#include "game/modes/common/SideModeFlow.h"

#include "engine/core/World.h"
#include "engine/log/Log.h"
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

}  // namespace game
