// The runner's fur score: clamps, floating tips, growth by whole units, sounds and effects by id.
#include <algorithm>
#include <string>

#include "engine/core/Screen.h"
#include "game/common/WorldInstance.h"
#include "game/level/GameUI.h"
#include "game/runner/Player.h"
#include "game/services/GameHaptics.h"

namespace game {

Player* Player::ins() { return WorldInstance<Player>::Current(); }
Player* Player::ins(engine::World& world) { return WorldInstance<Player>::Of(world); }

void Player::SetScore(int value) { score = std::max(0, value); }

// furCount is what the score loses, so a negative count raises it: -3 adds 3 and shows "+3", while
// 3 takes 3 and shows "-3". The score changes before the HUD is looked up, so it counts even
// without one.
void Player::ShowTips(int furCount) {
  SetScore(score - furCount);
  GameHaptics::LightImpact();
  GameUI* hud = level.gameUI ? level.gameUI() : nullptr;
  if (!hud) return;
  const int halfW = engine::Screen::width() / 2, halfH = engine::Screen::height() / 2;
  auto colour = [this](std::size_t i) { return i < barColors.size() ? barColors[i] : engine::Color{}; };
  const engine::Color white{1, 1, 1, 1};
  if (furCount < 0) {
    hud->ShowTips("+" + std::to_string(-furCount), {halfW + 100, halfH}, colour(1), white, {2, 2}, 200, 100,
                  1.2f, 0.1f, 2, true);
  } else {
    hud->ShowTips(std::to_string(-furCount), {halfW - 100, halfH - 100}, colour(4), white, {2, 2}, -150, 100,
                  1.2f, 0.1f, 1, true);
  }
}

// Only a score already above furPerBase cuts the growth: with furPerBase 100 and score 103, adding
// 5 gives 2, and at score 110 it gives 0. At or below the base the full count passes.
int Player::GetAddRealFurCount(int addCount) const {
  const auto s = static_cast<float>(score);
  if (s > furPerBase) return std::max(0, static_cast<int>(static_cast<float>(addCount) + furPerBase - s));
  return addCount;
}

// Uses the score as it stands, so the order matters for a caller that also changes the score
// through ShowTips; Tape::Update calls this one first.
void Player::AddFur(int furCount, bool isPlayEffect) {
  const int real = GetAddRealFurCount(furCount);
  if (real > 0 && furManager) furManager->AddFur(static_cast<float>(real) / furPerBase, isPlayEffect);
}

void Player::PlaySexSound(RunnerSound sound) { PlaySound(Voiced(sound, isMan)); }

void Player::PlayParticleEffect(int id) {
  if (id < 0 || id >= static_cast<int>(particleSystems.size())) return;
  engine::ParticleSystem* fx = particleSystems[static_cast<std::size_t>(id)].get();
  if (!fx) return;
  fx->gameObject().SetActive(true);
  fx->Play(true);
}

}  // namespace game
