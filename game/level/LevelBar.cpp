/*
 * Turns the profile's level id into segment fills, level numbers and two environment icons.
 * Compute works only from its arguments, and UpdateUI copies its layout onto whichever widgets are
 * set. Start fetches the atlas first, because SetIcon leaves an image unchanged without one.
 */
#include "game/level/LevelBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "game/level/GameController.h"
#include "game/level/Level.h"
#include "game/profile/UserModel.h"

namespace game {

ENGINE_DEFINE_COMPONENT(LevelBar)

LevelBar::Layout LevelBar::Compute(int levelId, int rowCount, int barCount, int textCount) {
  Layout out;
  int b = levelId / 10 * 10;
  out.startRow = Level::LevelIdFor(b, rowCount);
  // Ten levels on: the row the next ten start with, by the same cycling rule.
  out.goalRow = Level::LevelIdFor(b + 10, rowCount);
  for (int i = 0; i < textCount; ++i) out.texts.push_back(b + 2 + 2 * i);
  // Half a segment per level, so the comparisons below are exact. Level 23 gives 1.0: segment 0
  // full, segment 1 half, the rest empty. Level 24 gives 1.5 and fills segment 1. Level 20 gives
  // -0.5, so all are empty.
  float d = static_cast<float>(levelId % 10 - 1) * 0.5f;
  for (int i = 0; i < barCount; ++i) {
    float fi = static_cast<float>(i);
    out.fills.push_back(d > fi ? 1.0f : (d < fi ? 0.0f : 0.5f));
  }
  return out;
}

void LevelBar::Start() {
  if (GameController* controller = GameController::ins(gameObject().world())) atlas = controller->atlas;
  UpdateUI();
}

void LevelBar::UpdateUI() {
  Layout layout = Compute(UserModel::Instance(gameObject().world()).LevelId(), Level::GetLevelCfgCount(),
                          static_cast<int>(bars.size()), static_cast<int>(levelTexts.size()));
  SetIcon(startImage.get(), layout.startRow);
  SetIcon(toImage.get(), layout.goalRow);
  for (std::size_t i = 0; i < levelTexts.size(); ++i) {
    if (levelTexts[i]) levelTexts[i]->text = std::to_string(layout.texts[i]);
  }
  for (std::size_t i = 0; i < bars.size(); ++i) {
    if (bars[i]) bars[i]->SetFillAmount(layout.fills[i]);
  }
}

void LevelBar::SetIcon(engine::Image* image, int row) {
  // An empty level table is ruled out before any row is looked up.
  if (!image || !atlas || Level::GetLevelCfgCount() == 0) return;
  std::optional<Table::EnvironmentCfg> env = Level::GetEnvironmentCfg(Level::GetLevelCfg(row).environment);
  if (!env || env->levelicon.empty() || !atlas->Contains(env->levelicon)) return;
  image->SetSprite(atlas->GetSprite(env->levelicon));
}

}  // namespace game
