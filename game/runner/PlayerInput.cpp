// Finger input of the runner: drag steering on the track and joystick walking in the skin room.
#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Screen.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/boot/GMSettings.h"
#include "game/runner/Player.h"
#include "game/runner/RunnerMotion.h"

namespace game {
namespace {

float ToReference(float pixels) { return RunnerMotion::ToReference(pixels); }

}  // namespace

bool Player::CanSteer() const {
  return GameState() == kGameGaming && m_state != State::Dead && m_state != State::Behit &&
         m_state != State::Boarding && !isSheildTouch;
}

void Player::OnFingerDown(const engine::Finger& finger) {
  if (!isActiveAndEnabled()) return;
  if (moveOperateType == 1) {
    if (!finger.isOverGui) trackedFinger = finger.index;
    return;
  }
  if (GameState() == kGameNone && !finger.isOverGui) {
    if (level.startLevel) level.startLevel();
    SetState(State::Running);
    SetBarVisible(true);
  } else if (m_state == State::Idle && GameState() == kGameGaming && level.isGuideShown &&
             level.isGuideShown() && !finger.isOverGui) {
    // Resuming after a stop or a continue.
    if (level.hideGuide) level.hideGuide();
    SetState(State::Running);
    SetBarVisible(true);
    if (rig) rig->SetKinematic(false);
  }
  trackedFinger = finger.index;
}

void Player::OnFingerUpdate(const engine::Finger& finger) {
  if (!isActiveAndEnabled()) return;
  rotateY = 0;
  if (trackedFinger < 0) return;
  if (moveOperateType == 1) {
    engine::Vec2 v = finger.screenPosition - finger.startScreenPosition;
    joystickSpeedScale = std::min(1.0f, glm::length(v) / ToReference(joystickRidius));
    float yaw = 0;
    if (engine::Camera* cam = engine::Camera::main()) yaw = cam->transform().eulerAngles().y;
    engine::Vec3 dir = engine::math::AngleAxis(yaw, engine::math::kUp) * engine::Vec3(v.x, 0, v.y);
    if (glm::dot(dir, dir) >= 1) {
      transform().SetRotation(engine::math::LookRotation(engine::math::Normalize(dir)));
      if (m_state == State::Idle) SetState(State::Running);
    }
    return;
  }
  if (!CanSteer()) return;
  trackedFinger = finger.index;
  float d = ToReference(finger.screenDelta.x);
  // A broken delta is dropped, and one update never counts for more than a whole screen.
  if (!std::isfinite(d)) return;
  d = std::clamp(d, -kReferenceWidth, kReferenceWidth);
  // Wall probe: a movement towards a side that is blocked close by is dropped.
  if (RunnerMotion::IsWallAtSide(transform(), d)) return;
  screenDelta += d;
  if (screenDelta < 0) rotateY = -rotateAngleY;
  if (screenDelta > 0) rotateY = rotateAngleY;
}

void Player::OnFingerUp(const engine::Finger& /*finger*/) {
  if (!isActiveAndEnabled()) return;
  if (moveOperateType == 1) {
    SetVelocity(engine::Vec3(0));
    SetState(State::Idle);
    joystickSpeedScale = 0;
  } else {
    GMSettings* settings = GMSettings::Instance();
    if (GameState() == kGameGaming && m_state != State::JumpUp && m_state != State::Dead &&
        m_state != State::Boarding && !isSheildTouch && settings && settings->isMouseUpGameOver) {
      SetState(State::Win);
    }
  }
  trackedFinger = -1;
  rotateY = 0;
  screenDelta = 0;
}

}  // namespace game
