// The runner's physics step: lateral steering, lift and ground probes, velocity by state, the air
// check and corner turns.
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "game/runner/Player.h"
#include "game/runner/RunnerMotion.h"

namespace game {
bool Player::IsOnGround(bool& isDownhill) const { return RunnerMotion::IsOnGround(transform(), isDownhill); }

bool Player::IsOnGround() const {
  bool downhill = false;
  return IsOnGround(downhill);
}

// The probes run first because StepVelocity needs isOnLift, onGround and downhill; the air check
// then reads the velocity StepVelocity has left.
void Player::FixedUpdate() {
  if (GameState() == kGameEnd) return;
  const float dt = engine::Time::fixedDeltaTime();
  engine::Vec3 lateral(0);
  if (screenDelta != 0)
    lateral = engine::math::Normalize(transform().right()) * screenDelta * touchSensitivity * dt;
  UpdateBar();
  // The accumulated finger movement is used once.
  if (trackedFinger >= 0 && screenDelta != 0) screenDelta = 0;

  isOnLift = RunnerMotion::IsOnLift(transform());
  bool downhill = false;
  const bool onGround = IsOnGround(downhill);
  if (virtualCamera) {
    engine::Vec3& offset = virtualCamera->GetTransposer()->followOffset;
    // Each step closes 2% of the gap, so the camera eases between the two offsets: after 50 steps
    // about 36% of the gap is left.
    offset =
        engine::math::Lerp(offset, downhill ? cameraFollowOffsetDownhill : cameraFollowOffsetNormal, 0.02f);
  }
  StepVelocity(lateral, onGround, downhill, dt);

  const float vy = Velocity().y;
  if (!onGround && std::abs(vy) > 0.01f) {
    if (m_animation && m_animation->animator)
      m_animation->animator->SetFloat("Blend", m_state == State::JumpUp ? 1.0f : 1.2f);
    // Only Running turns into Gliding; a jump stays JumpUp and keeps its own blend.
    if (m_state == State::Running) SetState(State::Gliding);
  } else {
    UpdateRunAnimation();
  }
}

void Player::UpdateRunAnimation() {
  engine::Animator* animator = m_animation ? m_animation->animator.get() : nullptr;
  if (!animator) return;
  float blend = 0, idleType = 0;
  // A missing threshold reads as 0 and SetScore keeps the score at 0 or above, so an empty list
  // puts any score in the first band.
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
  // The plate overrides what the animator shows, while curRunBlend keeps the style the score asks
  // for, so a band change on the plate is still noticed.
  const float wanted = onPlate ? 1.6f : blend;
  const float old = animator->GetFloat("Blend");
  if (old != wanted || curRunBlend != blend) {
    if (old != wanted) animator->SetFloat("Blend", wanted);
    // A change of style while running on foot shows off with a spin.
    if ((old < 1 || old == 1.6f) && m_state == State::Running && !isRoll) PlayRotateAction();
    curRunBlend = blend;
  }
  if (animator->GetFloat("idleType") != idleType) animator->SetFloat("idleType", idleType);
}

void Player::StepVelocity(const engine::Vec3& lateral, bool onGround, bool downhill, float dt) {
  const engine::Vec3 forward = engine::math::Normalize(transform().forward());
  const engine::Vec3 current = Velocity();
  if (m_state == State::Running || m_state == State::Gliding) {
    engine::Vec3 v = forward * speed * (isOnLift ? onLiftSpeedScale : 1.0f) * onSlidingPlateSpeedScale;
    // On flat ground the vertical target is 0; in the air or downhill it is the current speed, so
    // falling is not flattened.
    v.y = onGround && !downhill ? 0 : current.y;
    v += lateral;
    if (moveOperateType == 1) v *= joystickSpeedScale * 0.8f;
    // Covers 35% of the way to the target each step: from rest towards 10 it gives 3.5, then
    // 5.775.
    SetVelocity(engine::math::Lerp(current, v, 0.35f));
    if (targetPos != engine::Vec3(0)) StepCornerTurn(lateral, dt);
  } else if (m_state == State::JumpUp) {
    // The blend below gets the current y as its own target, so it leaves the jump's vertical speed
    // alone.
    engine::Vec3 h = forward * speed * 1.2f + lateral;
    SetVelocity(engine::math::Lerp(current, engine::Vec3(h.x, current.y, h.z), 0.35f));
  }
}

void Player::StepCornerTurn(const engine::Vec3& lateral, float dt) {
  // The turn moves the transform directly, so the body's velocity must not carry the runner along
  // as well.
  SetVelocity(engine::Vec3(0));
  // CornerTurn holds references to these three fields, so this temporary updates the player's own
  // turn state from step to step.
  if (RunnerMotion::CornerTurn{targetPos, changeDirMoveSpeed, changeDirAngleSpeed}.Step(transform(), lateral,
                                                                                        dt))
    isSheildTouch = false;
}

}  // namespace game
