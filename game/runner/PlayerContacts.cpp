// What the runner does when it touches a trigger on the track, by the trigger's tag; obstacles that
// push the model aside; landing after a jump or a glide.
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/level/GameUI.h"
#include "game/level/RoomVariant.h"
#include "game/runner/Door.h"
#include "game/runner/Player.h"
#include "game/runner/RunnerMotion.h"
#include "game/runner/Tape.h"
#include "game/runner/TrackTriggers.h"
#include "game/services/GameHaptics.h"

namespace game {
// Turns physics contacts into changes of state, fur, gold and sound. A trigger's tag is looked up
// as a TrackTriggerRule, and EnterTrackTrigger sends it to the handler for its kind. Obstacles are
// left to OnTriggerStay, since they push for as long as they touch. Solid ground arrives through
// the collision callbacks, which both end in LandOn. Trigger effects need a game in progress and a
// runner that is neither dead nor a winner.
void Player::OnTriggerEnter(engine::Collider* other) {
  if (!other || other->isDestroying()) return;
  if (m_state == State::Dead || m_state == State::Win || GameState() != kGameGaming) return;
  EnterTrackTrigger(*other, other->gameObject().tag());
}

// Returns true when the tag has a rule that is dealt with here. Unknown tags, obstacles and a
// finish outside the skin room return false.
bool Player::EnterTrackTrigger(engine::Collider& other, const std::string& tag) {
  const TrackTriggerRule* rule = FindTrackTrigger(tag);
  if (!rule) return false;
  engine::GameObject& go = other.gameObject();
  switch (rule->trigger) {
    case TrackTrigger::MainCamera:
      if (modelTf) modelTf->gameObject().SetActive(false);
      return true;
    case TrackTrigger::Spring:
      // While the runner is already in JumpUp, a further spring contact adds no second impulse.
      if (m_state != State::JumpUp) EnterSpring();
      return true;
    case TrackTrigger::Point:
      EnterCornerPoint(other);
      return true;
    case TrackTrigger::Tape:
      // A tape met during a roll is ignored, so rolls do not overlap.
      if (!isRoll) StartTapeRoll(other);
      return true;
    case TrackTrigger::Paste:
    case TrackTrigger::Razor:
    case TrackTrigger::ShoppingCart:
    case TrackTrigger::FurHeap:
      EnterPickup(go, *rule);
      return true;
    case TrackTrigger::Doorway:
      EnterDoorway(go);
      return true;
    case TrackTrigger::RewardDoor:
      EnterRewardDoor(go);
      return true;
    case TrackTrigger::Bed:
      EnterBed(go);
      return true;
    case TrackTrigger::Dollar:
      EnterDollar(go);
      return true;
    case TrackTrigger::DieArea:
      SetState(State::Dead);
      return true;
    case TrackTrigger::Finish:
      if (!RoomVariant::SkinRoom()) return false;
      EnterFinish();
      return true;
    case TrackTrigger::Obstacle:
      return false;  // pushes while touching (OnTriggerStay)
  }
  return false;
}

void Player::EnterSpring() {
  if (rig) {
    // The push is mostly upward, with a fifth of speed along the facing direction: a speed of 10
    // adds 2 forward.
    rig->AddForce(engine::math::kUp * upSpeed + engine::math::Normalize(transform().forward()) * speed * 0.2f,
                  engine::ForceMode::Impulse);
  }
  SetState(State::JumpUp);
  GameHaptics::LightImpact();
  PlaySound(RunnerSound::Spring);
}

void Player::EnterCornerPoint(engine::Collider& point) {
  RunnerMotion::CornerTurn{targetPos, changeDirMoveSpeed, changeDirAngleSpeed}.Begin(point, transform());
}

void Player::PlaySoundFromStart(RunnerSound sound) {
  if (engine::AudioSource* source = Audio(sound)) source->Play();
}

bool Player::EnterPickup(engine::GameObject& pickup, const TrackTriggerRule& rule) {
  gameObject().world().Destroy(&pickup);
  // The rule holds a pointer to a Player member, so the amount is read from this runner's own
  // field and not from the pickup.
  const int n = this->*rule.units;
  if (rule.effect == FurEffect::Grows) {
    AddFur(n, true);
    PlaySexSound(RunnerSound::FurGrown);
    ShowTips(n);
    return true;
  }
  // RemoveFur takes a share of furPerBase, not a count: 10 units with furPerBase 100 pass 0.1.
  // ShowTips below gets the count itself, negative for a loss.
  if (furManager) furManager->RemoveFur(static_cast<float>(n) / furPerBase, false, true);
  PlaySoundFromStart(RunnerSound::Blip);
  ShowTips(-n);
  return true;
}

void Player::EnterDoorway(engine::GameObject& doorway) {
  Door* door = doorway.GetComponentInParent<Door>();
  // Both halves can be met in one physics step; the door acts for the first only.
  if (!door || door->gameObject().isDestroying()) return;
  // The half that was touched decides between gain and loss; both use the same doorFurPer amount.
  if (door->IsAddFur(doorway.transform())) {
    AddFur(doorFurPer, true);
    PlaySexSound(RunnerSound::FurGrown);
    ShowTips(doorFurPer);
  } else {
    if (furManager) furManager->RemoveFur(static_cast<float>(doorFurPer) / furPerBase, false, true);
    PlaySoundFromStart(RunnerSound::Blip);
    ShowTips(-doorFurPer);
  }
  // The whole door goes, so its other half can never be touched too.
  gameObject().world().Destroy(&door->gameObject());
}

void Player::EnterDollar(engine::GameObject& coin) {
  // The coin's position is read for the fly effect before the coin is destroyed. Without a HUD no
  // gold is gained here, but the coin still goes.
  if (GameUI* hud = level.gameUI ? level.gameUI() : nullptr)
    hud->GainGoldWithFlyEffect(1, coin.transform().position(), goldCfg, 1);
  gameObject().world().Destroy(&coin);
  GameHaptics::LightImpact();
  PlaySoundFromStart(RunnerSound::Blip);
}

void Player::OnTriggerStay(engine::Collider* other) {
  if (!other || other->isDestroying()) return;
  const TrackTriggerRule* rule = FindTrackTrigger(other->gameObject().tag());
  // Only rules that push go on from here; pickups and doors act once, on entry.
  if (!rule || rule->effect != FurEffect::Pushes) return;
  if (m_state == State::Dead || m_state == State::Win || GameState() != kGameGaming) return;
  PushOutOfObstacle(*other);
}

void Player::PushOutOfObstacle(engine::Collider& obstacle) {
  if (!modelTf) return;
  // The capsule under the model is preferred because the model can be pushed away from the
  // runner's root; the root's capsule is the fallback.
  engine::Collider* body = modelTf->gameObject().GetComponentInChildren<engine::CapsuleCollider>();
  if (!body) body = capsuleCollider.get();
  if (!body) return;
  RunnerMotion::PushModelOut(*modelTf, *body, obstacle);
}

void Player::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject) LandOn(*collision.gameObject, false);
}

// A glide that began while the body still touched the ground it comes back to never sees a new
// contact there: it lands on the lasting one.
void Player::OnCollisionStay(const engine::Collision& collision) {
  if (collision.gameObject) LandOn(*collision.gameObject, true);
}

void Player::LandOn(const engine::GameObject& go, bool fromGlideOnly) {
  if (!go.CompareTag("Ground") && !go.CompareTag("Finish") && !go.CompareTag("Lift")) return;
  // A lasting contact counts only for a glide. A jump needs a new contact, since just after
  // take-off the body may still be touching the ground it left.
  if (fromGlideOnly ? m_state != State::Gliding : m_state != State::JumpUp && m_state != State::Gliding)
    return;
  // The state stays JumpUp or Gliding for the 0.3 seconds before Running, so further contacts
  // still reach this point. The flag keeps them from triggering "land" again and queuing more
  // calls.
  if (landingPending_ || !IsOnGround()) return;
  landingPending_ = true;
  SetAnimatorTrigger("land");
  Invoke(
      [this] {
        landingPending_ = false;
        // A runner that died or won meanwhile stays so.
        if (m_state != State::Dead && m_state != State::Win) SetState(State::Running);
      },
      0.3f);
}

}  // namespace game
