/*
 * Shared steps for the track tools: recognise the runner, convert between fur fractions and units,
 * and bracket a scripted stop. WalkOnto opens the stop through BeginBoarding and leaves the body
 * kinematic, so its caller must finish with EndBoarding to give back physics and the run.
 */
#include "game/runner/tools/ToolRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"

namespace game::tools {

void ReportInert(const engine::Component& component, const std::string& what) {
  engine::Log::Error(component.GetTypeInfo().name + " '" + engine::ObjectPath(component.gameObject()) +
                     "': " + what + "; it does nothing");
}

bool IsOver(const Player& player) {
  return player.m_state == Actor::State::Dead || player.m_state == Actor::State::Win;
}

Player* RunnerOf(engine::Collider* other) {
  if (!other || !other->gameObject().CompareTag("Player")) return nullptr;
  Player* player = other->gameObject().GetComponentInParent<Player>();
  // A runner that died or won is touched by nothing, as by its own contact rules.
  return player && !IsOver(*player) ? player : nullptr;
}

bool HasFur(const Player& player) { return player.furManager && player.furManager->IsHaveFur(); }

int UnitsUp(const Player& player, float per) {
  // A float share times the base can land a hair above a whole number: round that back down first.
  const float units = per * player.furPerBase;
  const float whole = std::round(units);
  // A product of 7.00001 lies within 0.0001 of 7 and gives 7, while 7.2 gives 8.
  return static_cast<int>(std::abs(units - whole) < 1e-4f ? whole : std::ceil(units));
}

void RemoveUnits(Player& player, int units) {
  if (units <= 0) return;
  if (player.furManager)
    player.furManager->RemoveFur(static_cast<float>(units) / player.furPerBase, false, false);
  // The score gets the full count, whatever amount of fur the body had left to give.
  CreditUnits(player, units);
}

void CreditUnits(Player& player, int units) { player.ShowTips(-units); }

void PlaySexSound(Player& player, RunnerSound sound) { player.PlaySexSound(sound); }

void RunnerTrigger(Player& player, const std::string& trigger) {
  if (player.m_animation) player.m_animation->SetTrigger(trigger);
}

void BeginBoarding(Player& player) {
  player.SetState(Actor::State::Boarding);
  if (player.rig) player.rig->SetVelocity(engine::Vec3(0));
  player.SetSheildTouch(true);
}

void EndBoarding(Player& player) {
  player.SetSheildTouch(false);
  if (player.rig) player.rig->SetKinematic(false);
  // Shield and body are restored before this check, so a runner whose run ended during the scene
  // is not left kinematic.
  if (IsOver(player)) return;
  player.SetState(Actor::State::Running);
  RunnerTrigger(player, "run");
}

engine::Vec3 GroundTarget(const Player& player, const engine::Vec3& from, const engine::Vec3& down) {
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(from, down, &hit, 2, engine::Layers::GetMask({"Ground"}))) return hit.point;
  // Without a ground hit the runner keeps its height and only moves across.
  return {from.x, player.transform().position().y, from.z};
}

engine::Sequence WalkOnto(Player& player, engine::Component& tool, const engine::Vec3& from) {
  BeginBoarding(player);
  const engine::Vec3 target = GroundTarget(player, from, -tool.transform().up());
  if (player.rig) player.rig->SetKinematic(true);
  // The time follows from the distance: 3 units at speed 6 take 0.5 s. The floor of 0.01 keeps a
  // standing runner's speed of 0 from dividing by zero.
  const float moveTime = glm::distance(player.transform().position(), target) / std::max(player.speed, 0.01f);
  engine::Sequence seq = engine::tween::NewSequence(&tool);
  seq.Append(engine::tween::Move(player.transform(), target, moveTime));
  return seq;
}

}  // namespace game::tools
