#include "game/autoplay/HandRunPilot.h"

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "game/autoplay/PanelTapper.h"
#include "game/modes/handrun/HandPlayer.h"
#include "game/modes/handrun/HandRunGame.h"
#include "game/modes/handrun/Wristband.h"

namespace game::autoplay {
namespace {

constexpr int kHandLookFrames = 20;      // a person looks at the arm a moment before touching
constexpr int kHandReadFrames = 15;      // and reads the settlement before tapping
constexpr float kHandLiftBefore = 1.2f;  // units below a wristband where the thumb comes up
constexpr float kHandPressAfter = 0.6f;  // units past it where it goes down again

}  // namespace

void HandRunPilot::Touch(engine::RawTouch::Phase phase, std::vector<engine::RawTouch>& out) {
  out.push_back({.finger = 0, .phase = phase, .position = finger_});
  fingerDown_ = phase != engine::RawTouch::Up;
}

void HandRunPilot::Begin(const HandRunGame& game) {
  active_ = true;
  recorded_ = fingerDown_ = tapping_ = falling_ = false;
  frames_ = 0;
  liftBefore_ = kHandLiftBefore;
  run_ = {.level = game.curLevel};
}

bool HandRunPilot::Poll(std::vector<engine::RawTouch>& out) {
  HandRunGame* game = HandRunGame::ins();
  if (!game || !game->player) {
    active_ = false;
    return false;
  }
  if (!active_) Begin(*game);
  if (tapping_) {
    tapping_ = false;
    Touch(engine::RawTouch::Up, out);
    return true;
  }
  if (game->player->isEnd) {
    AtSettlement(*game, out);
  } else {
    Play(*game, out);
  }
  return true;
}

bool HandRunPilot::WantsPress(const HandRunGame& game) const {
  const float y = game.playerPos().y;
  for (Wristband* band : game.gameObject().world().FindObjectsOfType<Wristband>()) {
    const float wall = band->transform().position().y;
    if (y > wall - liftBefore_ && y < wall + kHandPressAfter) return false;
  }
  return true;
}

void HandRunPilot::Play(HandRunGame& game, std::vector<engine::RawTouch>& out) {
  // Low in the middle of the screen, clear of the count at the top.
  finger_ = engine::Vec2(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.3f);
  if (!game.isStart && ++frames_ < kHandLookFrames) return;
  const bool fall = game.player->isFall;
  if (fall && !falling_) {
    ++run_.knockBacks;
    liftBefore_ = kHandLiftBefore;  // knocked back once, it lifts in good time after that
  }
  falling_ = fall;
  const bool press = WantsPress(game);
  if (press && !fingerDown_) {
    // Each press heads for the next wristband; a sloppy thumb judges anew how early to lift.
    if (sloppy_ && !fall) liftBefore_ = std::uniform_real_distribution<float>(0.1f, 1.6f)(rng_);
    Touch(engine::RawTouch::Down, out);
  }
  if (!press && fingerDown_) Touch(engine::RawTouch::Up, out);
}

void HandRunPilot::AtSettlement(HandRunGame& game, std::vector<engine::RawTouch>& out) {
  if (fingerDown_) {
    Touch(engine::RawTouch::Up, out);
    frames_ = 0;
    return;
  }
  std::optional<PanelSight> sight = LookAtPanels(game.gameObject().world());
  if (!sight || ++frames_ < kHandReadFrames) return;
  // The plain path: the gold the run collected, no ad.
  PanelTap tap = ChooseTap(sight->kind, sight->live, {.roll = 1});
  if (tap == PanelTap::None) return;
  if (!recorded_) {
    recorded_ = true;
    run_.strands = game.totalCount;
    run_.gold = sight->total;
    runs_.push_back(run_);
    engine::Log::Info("autoplay hand run: level " + std::to_string(run_.level) + ", " +
                      std::to_string(run_.strands) + " strands cut, gold " + std::to_string(run_.gold) +
                      ", " + std::to_string(run_.knockBacks) + " knock-backs");
  }
  finger_ = tap == PanelTap::Next ? sight->next : tap == PanelTap::Sure ? sight->sure : sight->cancel;
  Touch(engine::RawTouch::Down, out);
  tapping_ = true;
}

}  // namespace game::autoplay
