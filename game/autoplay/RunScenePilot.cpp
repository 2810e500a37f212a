#include "game/autoplay/RunScenePilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "game/autoplay/PanelTapper.h"
#include "game/modes/run/RunGame.h"
#include "game/modes/run/RunPlayer.h"
#include "game/profile/UserModel.h"
#include "game/runner/tools/ChangeDoor.h"
#include "game/runner/tools/Hair.h"

namespace game::autoplay {
namespace {

constexpr float kRunSceneLookRange = 12;      // units ahead the pilot reads
constexpr int kRunSceneSettleFrames = 20;     // a person looks at the track a moment before touching
constexpr int kRunSceneReadFrames = 15;       // and reads the settlement a moment before tapping
constexpr float kRunSceneLateralGain = 4;     // 1/s: how hard the finger chases the chosen line
constexpr float kRunSceneMaxLateral = 6;      // the fastest sideways speed the pilot drags for
constexpr float kRunSceneFingerEdge = 0.12f;  // fraction of the screen width kept free at either side

}  // namespace

float ChooseRunSceneLine(const RunSceneSight& sight) {
  const float limit = sight.roadHalfWidth;
  // A gate close ahead decides: the widest one (a narrowing gate only when every gate narrows).
  const RunSceneSight::Gate* gate = nullptr;
  for (const auto& g : sight.gates) {
    if (g.z < 0 || g.z > kRunSceneLookRange * 0.75f) continue;
    if (!gate || g.z < gate->z - 0.5f || (std::abs(g.z - gate->z) <= 0.5f && g.scale > gate->scale))
      gate = &g;
  }
  float best = sight.x, bestScore = -1e9f;
  for (float x = -limit; x <= limit + 1e-3f; x += 0.1f) {
    float score = -0.4f * std::abs(x - sight.x);
    for (const engine::Vec2& h : sight.hairs) {
      if (h.y < 0.3f || h.y > kRunSceneLookRange || std::abs(h.x - x) > sight.halfBlade) continue;
      score += 1 - h.y / (kRunSceneLookRange + 2);
    }
    if (gate && std::abs(x - gate->x) > gate->halfWidth - 0.5f) score -= 1000;
    if (score > bestScore) bestScore = score, best = x;
  }
  return best;
}

void RunScenePilot::Touch(engine::RawTouch::Phase phase, std::vector<engine::RawTouch>& out) {
  out.push_back({.finger = 0, .phase = phase, .position = finger_});
  fingerDown_ = phase != engine::RawTouch::Up;
}

void RunScenePilot::Reset() {
  inScene_ = true;
  fingerDown_ = tapping_ = settled_ = false;
  waitFrames_ = decideIn_ = panelFrames_ = 0;
  goldBefore_ = UserModel::Instance().Gold();
}

bool RunScenePilot::Poll(std::vector<engine::RawTouch>& out) {
  RunGame* game = RunGame::ins();
  RunPlayer* player = game ? game->player.get() : nullptr;
  if (!game || !player) {
    if (inScene_ && fingerDown_) Touch(engine::RawTouch::Up, out);
    inScene_ = false;
    return false;
  }
  if (!inScene_) Reset();
  if (player->isEnd) {
    AtSettlement(out);
    return true;
  }
  if (!player->isRun) {
    if (!fingerDown_ && ++waitFrames_ >= kRunSceneSettleFrames) {
      finger_ = engine::Vec2(engine::Screen::width() * 0.5f, engine::Screen::height() * 0.35f);
      Touch(engine::RawTouch::Down, out);
    }
    return true;
  }
  Steer(*game, *player, out);
  return true;
}

void RunScenePilot::Steer(RunGame& game, RunPlayer& player, std::vector<engine::RawTouch>& out) {
  const float width = static_cast<float>(engine::Screen::width());
  const float lo = width * kRunSceneFingerEdge, hi = width * (1 - kRunSceneFingerEdge);
  if (!fingerDown_) {
    finger_ = engine::Vec2(width * 0.5f, engine::Screen::height() * 0.35f);
    Touch(engine::RawTouch::Down, out);
    return;
  }
  if (finger_.x < lo || finger_.x > hi) {
    // Out of room for the thumb: lift it and put it back in the middle next frame.
    Touch(engine::RawTouch::Up, out);
    return;
  }
  const engine::Vec3 at = player.transform().position();
  if (--decideIn_ <= 0) {
    RunSceneSight sight;
    sight.x = at.x;
    if (player.cutter && player.cutter->boxCollider) sight.halfBlade = player.cutter->boxCollider->size.z / 2;
    engine::World& world = game.gameObject().world();
    for (Hair* h : world.FindObjectsOfType<Hair>()) {
      if (h->IsCut()) continue;
      engine::Vec3 p = h->transform().position() - at;
      if (p.z > -1 && p.z < kRunSceneLookRange + 1) sight.hairs.push_back({p.x, p.z});
    }
    for (ChangeDoor* d : world.FindObjectsOfType<ChangeDoor>()) {
      auto* box = d->GetComponent<engine::BoxCollider>();
      if (!box || !box->enabled()) continue;
      engine::Vec3 p = d->transform().position() - at;
      sight.gates.push_back({p.x + at.x, p.z, box->size.x / 2, d->scale});
    }
    targetX_ = ChooseRunSceneLine(sight);
    decideIn_ = 4;
  }
  float v = std::clamp(kRunSceneLateralGain * (targetX_ - at.x), -kRunSceneMaxLateral, kRunSceneMaxLateral);
  // The drag that makes the character's steering add up to a sideways speed of v.
  const float fixedDt = engine::Time::fixedDeltaTime(), frameDt = std::max(1e-4f, engine::Time::deltaTime());
  const float sensitivity = std::max(1e-4f, player.touchSensitivity);
  float pixels = v * frameDt / (sensitivity * fixedDt * fixedDt) * width / RunPlayer::kReferenceWidth;
  if (std::abs(pixels) < 0.01f) return;
  finger_.x += pixels;
  Touch(engine::RawTouch::Move, out);
}

void RunScenePilot::AtSettlement(std::vector<engine::RawTouch>& out) {
  if (tapping_) {
    tapping_ = false;
    Touch(engine::RawTouch::Up, out);
    return;
  }
  if (fingerDown_) {
    Touch(engine::RawTouch::Up, out);
    return;
  }
  if (settled_) return;
  std::optional<PanelSight> sight = LookAtPanels(*engine::World::Current());
  if (!sight) return;
  if (++panelFrames_ < kRunSceneReadFrames) return;
  // The plain way out: "no thanks" under the ad, or the next button.
  PanelTap tap = ChooseTap(PanelKind::Settle, sight->live, {.sloppy = false, .roll = 1});
  if (tap == PanelTap::None) return;
  finger_ = tap == PanelTap::Next ? sight->next : sight->cancel;
  Touch(engine::RawTouch::Down, out);
  tapping_ = settled_ = true;
  ++runsFinished_;
  RunGame* game = RunGame::ins();
  engine::Log::Info("autoplay run scene: track " + std::to_string(game ? game->curLevel : 0) + ", total " +
                    std::to_string(sight->total) + ", gold " + std::to_string(goldBefore_) + " before");
}

}  // namespace game::autoplay
