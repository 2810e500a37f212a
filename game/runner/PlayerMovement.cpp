// The runner's physics step: lateral steering, lift and ground probes, velocity by state, the air
// check and corner turns.
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/runner/Player.h"

namespace game {
namespace {

int GroundMask() { return engine::Layers::GetMask({"Ground"}); }

}  // namespace

// The rays start 1 above the runner and are 1.2 long, so ground counts down to 0.2 below its
// position. The centre is tried first, then 0.3 to the right and 0.3 to the left; the first hit
// also decides isDownhill, so the surface under the centre wins over the sides.
bool Player::IsOnGround(bool& isDownhill) const {
  const engine::Vec3 down = -engine::math::kUp;
  const engine::Vec3 p = transform().position();
  const engine::Vec3 r = engine::math::Normalize(transform().right()) * 0.3f;
  for (const engine::Vec3& from : {p, p + r, p - r}) {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(from + engine::math::kUp, down, &hit, 1.2f, GroundMask())) {
      isDownhill = hit.collider && hit.collider->gameObject().CompareTag("Downhill");
      return true;
    }
  }
  isDownhill = false;
  return false;
}

bool Player::IsOnGround() const {
  bool downhill = false;
  return IsOnGround(downhill);
}

void Player::FixedUpdate() {
  if (GameState() == kGameEnd) return;
  const float dt = engine::Time::fixedDeltaTime();
  engine::Vec3 lateral(0);
  // OnFingerUpdate adds up screenDelta between physics steps. It has to be turned into lateral
  // here, before it is cleared below, or the steering would be lost.
  if (screenDelta != 0)
    lateral = engine::math::Normalize(transform().right()) * screenDelta * touchSensitivity * dt;
  UpdateBar();
  // The accumulated finger movement is used once.
  if (trackedFinger >= 0 && screenDelta != 0) screenDelta = 0;

  // Worked out afresh in each step and ahead of StepVelocity, which scales the speed by it.
  isOnLift = false;
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(transform().position() + engine::math::kUp, -engine::math::kUp, &hit, 1.2f,
                               GroundMask()) &&
      hit.collider && hit.collider->gameObject().CompareTag("Lift")) {
    isOnLift = true;
  }
  bool downhill = false;
  const bool onGround = IsOnGround(downhill);
  if (virtualCamera) {
    // This is a reference, so the blend writes straight into the camera's transposer. Each step
    // closes 2% of the gap: about 36% of it is left after 50 steps.
    engine::Vec3& offset = virtualCamera->GetTransposer()->followOffset;
    offset =
        engine::math::Lerp(offset, downhill ? cameraFollowOffsetDownhill : cameraFollowOffsetNormal, 0.02f);
  }
  StepVelocity(lateral, onGround, downhill, dt);

  // Read after StepVelocity, so it includes this step's change. Being off the ground with almost
  // no vertical speed still counts as running, which avoids a flicker into Gliding.
  const float vy = Velocity().y;
  if (!onGround && std::abs(vy) > 0.01f) {
    if (m_animation && m_animation->animator)
      m_animation->animator->SetFloat("Blend", m_state == State::JumpUp ? 1.0f : 1.2f);
    if (m_state == State::Running) SetState(State::Gliding);
  } else {
    UpdateRunAnimation();
  }
}

// The score is tested against the thresholds from the first one on, so they must be in descending
// order. A missing threshold reads as 0; with an empty list a score of 0 already gets the first
// style.
void Player::UpdateRunAnimation() {
  engine::Animator* animator = m_animation ? m_animation->animator.get() : nullptr;
  if (!animator) return;
  float blend = 0, idleType = 0;
  auto c = [this](std::size_t i) {
    return i < barColorsToConditions.size() ? barColorsToConditions[i] : 0.0f;
  };
  auto show = [](const engine::Ref<engine::GameObject>& fx, bool on) {
    if (fx) fx->SetActive(on);
  };
  const auto s = static_cast<float>(score);
  if (moveOperateType == 1) {
    blend = 1.8f, idleType = 1;
  } else if (s >= c(0)) {
    show(starEffect, true), blend = 0.8f;
  } else if (s >= c(1)) {
    show(starEffect, false), blend = 0.6f;
  } else if (s >= c(2)) {
    show(smokeEffect, false), blend = 0.4f;
  } else {
    show(smokeEffect, true), blend = s >= c(3) ? 0.2f : 0;
  }
  const bool onPlate = slidingPlate && slidingPlate->gameObject().activeSelf();
  const float wanted = onPlate ? 1.6f : blend;
  // In the air FixedUpdate leaves 1 or 1.2 here. Neither passes the spin test below, so landing
  // restores the running blend without a spin.
  const float old = animator->GetFloat("Blend");
  // On a sliding plate the wanted value stays 1.6 whatever the score, so curRunBlend is compared
  // too; otherwise a change of style on the plate would go unnoticed.
  if (old != wanted || curRunBlend != blend) {
    if (old != wanted) animator->SetFloat("Blend", wanted);
    // A change of style while running on foot shows off with a spin.
    if ((old < 1 || old == 1.6f) && m_state == State::Running && !isRoll) PlayRotateAction();
    curRunBlend = blend;
  }
  if (animator->GetFloat("idleType") != idleType) animator->SetFloat("idleType", idleType);
}

// Velocity closes 35% of the gap to its target per step: from 0 towards 10 it goes 3.5, then about
// 5.8. States other than Running, Gliding and JumpUp leave it alone, so whoever enters them must
// set it.
void Player::StepVelocity(const engine::Vec3& lateral, bool onGround, bool downhill, float dt) {
  const engine::Vec3 forward = engine::math::Normalize(transform().forward());
  const engine::Vec3 current = Velocity();
  if (m_state == State::Running || m_state == State::Gliding) {
    engine::Vec3 v = forward * speed * (isOnLift ? onLiftSpeedScale : 1.0f) * onSlidingPlateSpeedScale;
    // On level ground vertical speed aims at 0; downhill or in the air the current value is kept
    // so the runner can go on descending.
    v.y = onGround && !downhill ? 0 : current.y;
    v += lateral;
    if (moveOperateType == 1) v *= joystickSpeedScale * 0.8f;
    SetVelocity(engine::math::Lerp(current, v, 0.35f));
    // A zero targetPos means that no turn is under way, so a pivot cannot lie exactly at the
    // origin. This comes after SetVelocity because the turn replaces the velocity with zero.
    if (targetPos != engine::Vec3(0)) StepCornerTurn(lateral, dt);
  } else if (m_state == State::JumpUp) {
    // A jump keeps its vertical speed and moves forward at 1.2 times the speed; the lift and plate
    // scales do not apply.
    engine::Vec3 h = forward * speed * 1.2f + lateral;
    SetVelocity(engine::math::Lerp(current, engine::Vec3(h.x, current.y, h.z), 0.35f));
  }
}

// The turn moves the transform directly, so velocity is held at zero. changeDirMoveSpeed is the
// signed angle still to turn and changeDirAngleSpeed the step: with 90 left and a step of 3, it
// rotates by 90 - 87 = 3 and ends after 30 steps. The direction comes from the sign of the
// remaining angle alone.
void Player::StepCornerTurn(const engine::Vec3& lateral, float dt) {
  SetVelocity(engine::Vec3(0));
  const float old = changeDirMoveSpeed;
  changeDirMoveSpeed = engine::math::MoveTowards(old, 0, std::abs(changeDirAngleSpeed));
  transform().RotateAround(targetPos, engine::math::kUp, old - changeDirMoveSpeed);
  // Steering still acts, but only towards the pivot while farther than 3 and away from it while
  // nearer than 6.7.
  const engine::Vec3 pos = transform().position();
  const engine::Vec3 p = pos + lateral * dt;
  const engine::Vec3 a = targetPos - pos, b = targetPos - p;
  // A sideways step that would swing the direction to the pivot by 10 degrees or more, such as one
  // passing over it, is dropped.
  if (glm::dot(lateral, lateral) > 0 && engine::math::Angle(a, b) < 10) {
    const float towards = engine::math::Angle(lateral, b);
    const float distance = glm::length(b);
    if ((distance > 3 && towards < 90) || (distance < 6.7f && towards > 90)) transform().SetPosition(p);
  }
  // MoveTowards stops exactly on 0, so the comparison is reliable. Clearing isSheildTouch lets
  // CanSteer accept the finger again, and the zero targetPos ends the calls from StepVelocity.
  if (changeDirMoveSpeed == 0) {
    isSheildTouch = false;
    targetPos = engine::Vec3(0);
  }
}

}  // namespace game
