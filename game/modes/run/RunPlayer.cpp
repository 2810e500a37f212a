/*
 * Turns finger input into the character's running, steering and finish. A touch starts the run,
 * and later finger movement adds up in `screenDelta`. Update leans the model, FixedUpdate spends
 * the movement on the body's velocity, and trigger contacts resize the blade or end the run. Once
 * `isEnd` is set, new touches, both updates and contacts are ignored, so RunGame hears of the
 * finish once.
 */
#include "game/modes/run/RunPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/input/InputSystem.h"
#include "game/modes/run/RunGame.h"
#include "game/runner/tools/ChangeDoor.h"

namespace game {

ENGINE_DEFINE_COMPONENT(RunPlayer)

void RunPlayer::Awake() {
  rig = GetComponent<engine::Rigidbody>();
  animator = gameObject().GetComponentInChildren<engine::Animator>(true);
  cutter = gameObject().GetComponentInChildren<Cutter>(true);
}

void RunPlayer::OnEnable() {
  fingers_.Listen(
      gameObject().world(), this, [this](const engine::Finger& f) { OnFingerDown(f); },
      [this](const engine::Finger& f) { OnFingerUpdate(f); },
      [this](const engine::Finger& f) { OnFingerUp(f); });
}

void RunPlayer::OnDisable() { fingers_.Stop(); }

void RunPlayer::OnFingerDown(const engine::Finger& finger) {
  if (isEnd) return;
  // Every touch, over the HUD too, (re)starts the run from a standstill.
  trackedFinger = finger.index;
  // With height and rotation frozen, the velocity set in FixedUpdate moves the body in the ground
  // plane alone.
  if (rig) {
    rig->SetVelocity(engine::Vec3(0));
    rig->constraints =
        engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation;
  }
  isRun = true;
  if (animator) animator->SetTrigger("run");
  if (RunGame* game = RunGame::ins(gameObject().world()); game && game->guideComp)
    game->guideComp->SetFingerVisiable(false);
}

void RunPlayer::OnFingerUpdate(const engine::Finger& finger) {
  rotateY = 0;
  // Scaled to the reference width so that the same share of any screen steers alike: 36 pixels on
  // a 1440-wide screen count as 18.
  float d = finger.screenDelta.x * kReferenceWidth / static_cast<float>(std::max(1, engine::Screen::width()));
  // A broken delta is dropped rather than sending the character off the track for good.
  if (!std::isfinite(d)) return;
  screenDelta += d;
  if (screenDelta < 0) rotateY = -rotateAngleY;
  if (screenDelta > 0) rotateY = rotateAngleY;
}

void RunPlayer::OnFingerUp(const engine::Finger& /*finger*/) {
  trackedFinger = -1;
  rotateY = 0;
  screenDelta = 0;
}

void RunPlayer::Update() {
  if (!isRun || isEnd) return;
  // Each frame closes a tenth of the gap: from 0 towards 30 the lean goes to 3, then 5.7 degrees.
  rotateYOld = std::lerp(rotateYOld, rotateY, 0.1f);
  if (model) model->SetLocalRotation(engine::math::Euler({0, rotateYOld, 0}));
}

void RunPlayer::FixedUpdate() {
  if (!isRun || isEnd || !rig) return;
  engine::Vec3 side(0);
  if (screenDelta != 0)
    side = engine::math::Normalize(transform().right()) * screenDelta * touchSensitivity *
           engine::Time::fixedDeltaTime();
  // Movement is spent in one physics step, or the same drag would steer again in the next.
  if (trackedFinger >= 0 && screenDelta != 0) screenDelta = 0;
  engine::Vec3 target = engine::math::Normalize(transform().forward()) * speed + side;
  // Eases into the target: from standstill at speed 1, the forward speed is 0.35 after one step
  // and about 0.58 after two.
  rig->SetVelocity(glm::mix(rig->velocity(), target, 0.35f));
}

void RunPlayer::OnTriggerEnter(engine::Collider* other) {
  if (!other || isEnd) return;
  if (other->gameObject().CompareTag("RewardDoor")) CrossGate(*other);
  if (other->gameObject().CompareTag("Finish")) Finish();
}

void RunPlayer::CrossGate(engine::Collider& gate) {
  // The body and the blade may meet the same gate in one step: it counts once.
  if (!gate.enabled()) return;
  auto* door = gate.gameObject().GetComponent<ChangeDoor>();
  if (!door) return;
  door->OnCross();
  if (cutter) cutter->OnChangeScale(door->scale);
}

void RunPlayer::Finish() {
  isRun = false;
  if (animator) animator->SetTrigger("win");
  if (cutter) cutter->gameObject().SetActive(false);
  if (rig) rig->SetVelocity(engine::Vec3(0));
  isEnd = true;
  if (RunGame* game = RunGame::ins(gameObject().world())) game->OnEnd();
}

}  // namespace game
