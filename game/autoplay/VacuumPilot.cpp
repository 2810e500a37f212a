#include "game/autoplay/VacuumPilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/autoplay/PanelTapper.h"
#include "game/modes/vacuum/VCGameController.h"
#include "game/modes/vacuum/VCNpc.h"
#include "game/modes/vacuum/VCPlayer.h"
#include "game/profile/DataManager.h"
#include "game/runner/RunnerMotion.h"

namespace game::autoplay {
namespace {

constexpr int kVacuumSettleFrames = 20;     // a person looks at the level a moment before touching
constexpr int kVacuumReadFrames = 15;       // and reads the settlement before tapping
constexpr float kVacuumLookRange = 18;      // units ahead the pilot picks its next NPC from
constexpr float kVacuumRoadHalf = 2.2f;     // how far from the middle the cleaner may go
constexpr float kVacuumLateralGain = 5;     // 1/s: how hard the finger chases the chosen line
constexpr float kVacuumMaxLateral = 4.5f;   // the fastest sideways speed (units/s) it drags for
constexpr float kVacuumFingerEdge = 0.12f;  // fraction of the screen width kept free at either side

using VacuumModeState = VCGameController::GameState;

// Keeps `offset` out of the pits ahead: a pit over the line moves it to the pit's far edge from the middle.
float AroundVacuumPits(const VCPlayer& runner, float offset,
                       const std::vector<engine::Ref<engine::BoxCollider>>& pits) {
  const engine::Transform& tf = runner.transform();
  for (const auto& box : pits) {
    if (!box) continue;
    engine::Bounds b = box->bounds();
    const engine::Vec3 c = tf.InverseTransformPoint(b.center);
    const float halfX = b.extents.x + 0.9f, halfZ = b.extents.z + 1.5f;
    if (c.z + halfZ < 0 || c.z - halfZ > 12) continue;  // behind, or too far ahead to matter yet
    if (std::abs(offset - c.x) >= halfX) continue;
    offset = c.x > 0 ? c.x - halfX : c.x + halfX;
  }
  return std::clamp(offset, -kVacuumRoadHalf, kVacuumRoadHalf);
}

}  // namespace

void VacuumPilot::ReadLevel(VCPlayer& runner) {
  levelRead_ = true;
  engine::World& world = runner.gameObject().world();
  for (VCNpc* npc : world.FindObjectsOfType<VCNpc>(true)) npcs_.emplace_back(npc);
  for (engine::BoxCollider* box : world.FindObjectsOfType<engine::BoxCollider>()) {
    if (box->gameObject().CompareTag("DieArea")) pits_.emplace_back(box);
  }
}

float VacuumPilot::ChooseOffset(const VCPlayer& runner, float range,
                                const std::vector<engine::Ref<VCNpc>>& npcs,
                                const std::vector<engine::Ref<engine::BoxCollider>>& pits) {
  const engine::Transform& tf = runner.transform();
  float best = range;
  float offset = 0;
  for (const auto& npc : npcs) {
    if (!npc || npc->isRemovedFur || !npc->gameObject().activeInHierarchy()) continue;
    const engine::Vec3 at = tf.InverseTransformPoint(npc->transform().position());
    if (at.z < 0.5f || at.z >= best) continue;
    best = at.z;
    offset = at.x;
  }
  return AroundVacuumPits(runner, std::clamp(offset, -kVacuumRoadHalf, kVacuumRoadHalf), pits);
}

void VacuumPilot::Touch(engine::RawTouch::Phase phase, std::vector<engine::RawTouch>& out) {
  out.push_back({.finger = 0, .phase = phase, .position = finger_});
  fingerDown_ = phase != engine::RawTouch::Up;
}

bool VacuumPilot::Poll(std::vector<engine::RawTouch>& out) {
  VCGameController* mode = VCGameController::ins();
  if (!mode) {
    if (inRun_) runs_.push_back(run_);
    inRun_ = fingerDown_ = tapping_ = false;
    return false;
  }
  if (!inRun_) {
    inRun_ = true;
    run_ = {};
    waitFrames_ = 0;
    npcs_.clear();
    pits_.clear();
    levelRead_ = false;
  }
  VCPlayer* runner = mode->player.get();
  if (!runner) return true;
  const float w = static_cast<float>(engine::Screen::width()),
              h = static_cast<float>(engine::Screen::height());
  switch (mode->GetState()) {
    case VacuumModeState::None:
      if (!fingerDown_ && ++waitFrames_ >= kVacuumSettleFrames) {
        finger_ = {w * 0.5f, h * 0.35f};  // low in the middle: on the track, clear of the HUD
        Touch(engine::RawTouch::Down, out);
      }
      break;
    case VacuumModeState::Gaming:
      // The level stands by the first touch (it is built before the first frame).
      if (!levelRead_) ReadLevel(*runner);
      if (!fingerDown_) {
        finger_ = {w * 0.5f, h * 0.35f};
        Touch(engine::RawTouch::Down, out);
      } else {
        Steer(*runner, out);
      }
      break;
    default:
      if (fingerDown_ && !tapping_) {
        Touch(engine::RawTouch::Up, out);
        run_.won = runner->m_state == Actor::State::Win;
        run_.npcGold = DataManager::LevelWaitToGainGold();
        waitFrames_ = 0;
        break;
      }
      AtSettlement(out);
      break;
  }
  return true;
}

void VacuumPilot::Steer(VCPlayer& runner, std::vector<engine::RawTouch>& out) {
  if (runner.IsSheildTouch()) return;  // held by an NPC: drags do nothing now
  const float width = static_cast<float>(engine::Screen::width());
  const float lo = width * kVacuumFingerEdge, hi = width * (1 - kVacuumFingerEdge);
  if (finger_.x <= lo || finger_.x >= hi) {
    // Out of room for the thumb: lift it and put it back in the middle next frame.
    Touch(engine::RawTouch::Up, out);
    return;
  }
  const float offset = ChooseOffset(runner, kVacuumLookRange, npcs_, pits_);
  const float v = std::clamp(kVacuumLateralGain * offset, -kVacuumMaxLateral, kVacuumMaxLateral);
  // The drag that makes the runner's steering add up to a sideways speed of v.
  const float fixedDt = engine::Time::fixedDeltaTime(), frameDt = std::max(1e-4f, engine::Time::deltaTime());
  const float reference = v * frameDt / (std::max(1e-4f, runner.touchSensitivity) * fixedDt * fixedDt);
  const float x = std::clamp(finger_.x + reference * width / RunnerMotion::kReferenceWidth, lo, hi);
  if (std::abs(x - finger_.x) < 0.01f) return;
  finger_.x = x;
  Touch(engine::RawTouch::Move, out);
}

void VacuumPilot::AtSettlement(std::vector<engine::RawTouch>& out) {
  if (tapping_) {
    tapping_ = false;
    Touch(engine::RawTouch::Up, out);
    return;
  }
  std::optional<PanelSight> sight = LookAtPanels(VCGameController::ins()->gameObject().world());
  if (!sight || ++waitFrames_ < kVacuumReadFrames) return;
  // The plain way: a decent player keeps the mode's gold as it is.
  PanelTap tap = ChooseTap(sight->kind, sight->live, {.sloppy = false, .roll = 1, .revivedThisLevel = true});
  if (tap == PanelTap::None) return;
  finger_ = tap == PanelTap::Next ? sight->next : tap == PanelTap::Sure ? sight->sure : sight->cancel;
  run_.settleTotal = sight->total;
  Touch(engine::RawTouch::Down, out);
  tapping_ = true;
}

}  // namespace game::autoplay
