/*
 * Drives the runner of the vacuum mode. Finger drags pile up in screenDelta between physics steps,
 * and FixedUpdate turns the pile into a sideways part added to the forward velocity. The current
 * m_state picks the velocity rule, while SetState applies what entering a state brings with it.
 * Triggers deliver corners, coins, death, finish and obstacles; collisions deliver landings. The
 * mode's controller gates this: drags and trigger contacts count only while it is in Gaming, and
 * FixedUpdate does nothing in End. Fur pieces passed to FurAction fly on their own routines, apart
 * from the runner's movement.
 */
#include "game/modes/vacuum/VCPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/common/Common.h"
#include "game/common/WorldInstance.h"
#include "game/level/GameUI.h"
#include "game/level/Guide.h"
#include "game/modes/vacuum/VCGameController.h"
#include "game/runner/RunnerMotion.h"
#include "game/services/GameHaptics.h"

namespace game {

ENGINE_DEFINE_COMPONENT(VCPlayer)

namespace {

using VacuumModeState = VCGameController::GameState;

}  // namespace

VCPlayer* VCPlayer::ins() { return WorldInstance<VCPlayer>::Current(); }
VCPlayer* VCPlayer::ins(engine::World& world) { return WorldInstance<VCPlayer>::Of(world); }

void VCPlayer::Awake() {
  // Makes this runner the one ins() finds in its world; OnDestroy undoes it.
  WorldInstance<VCPlayer>::Set(*this);
  modelTf = Common::seekChildByName(&transform(), "model");
  endPosTf = Common::seekChildByName(&transform(), "endPoint");
}

void VCPlayer::Start() {
  Actor::Start();
  audios.clear();
  for (auto* source : gameObject().GetComponents<engine::AudioSource>()) audios.push_back(source);
  // Tall screens see a little more of the track, as in the main scene.
  if (engine::VirtualCamera* cam = virtualCamera.get()) {
    float aspect = static_cast<float>(engine::Screen::height()) /
                   static_cast<float>(std::max(1, engine::Screen::width()));
    // The factor never falls below 1, so wide screens keep the authored angle. A height/width of
    // 2.5 gives (2.5 - 2.165) / 3 + 1, about 1.11; a ratio of 2.0 would give 0.94 and is raised to
    // 1.
    cam->fieldOfView *= std::max(1.0f, (aspect - 2.1653333f) / 3 + 1);
  }
}

void VCPlayer::OnEnable() {
  // The callbacks capture this, so listening must end in OnDisable, before the object can go away.
  fingers_.Listen(
      gameObject().world(), this, [this](const engine::Finger& f) { OnFingerDown(f); },
      [this](const engine::Finger& f) { OnFingerUpdate(f); },
      [this](const engine::Finger& f) { OnFingerUp(f); });
}

void VCPlayer::OnDisable() { fingers_.Stop(); }

void VCPlayer::OnDestroy() { WorldInstance<VCPlayer>::Forget(*this); }

// A missing controller counts as None, so the Gaming checks fail without one.
bool VCPlayer::ControllerIs(int state) const {
  VCGameController* c = VCGameController::ins(gameObject().world());
  return static_cast<int>(c ? c->GetState() : VacuumModeState::None) == state;
}

// While isSheildTouch is set, drags are ignored; FixedUpdate clears it once a corner turn's step
// returns true.
bool VCPlayer::CanSteer() const {
  return ControllerIs(static_cast<int>(VacuumModeState::Gaming)) && m_state != State::Dead &&
         m_state != State::Behit && m_state != State::Boarding && !isSheildTouch;
}

void VCPlayer::OnFingerDown(const engine::Finger& finger) {
  if (!isActiveAndEnabled()) return;
  VCGameController* c = VCGameController::ins(gameObject().world());
  // The first touch off the GUI starts the level: the controller goes to Gaming before the runner
  // starts running. A touch over the GUI starts nothing, yet it is still tracked below.
  if (c && c->GetState() == VacuumModeState::None && !finger.isOverGui) {
    c->SetState(VacuumModeState::Gaming);
    if (c->guideComp) c->guideComp->SetFingerVisiable(false);
    SetState(State::Running);
  }
  trackedFinger = finger.index;
}

void VCPlayer::OnFingerUpdate(const engine::Finger& finger) {
  // A negative trackedFinger means no touch is being followed. Otherwise the finger that moved
  // last becomes the tracked one.
  if (!isActiveAndEnabled() || trackedFinger < 0 || !CanSteer()) return;
  trackedFinger = finger.index;
  float d = RunnerMotion::ToReference(finger.screenDelta.x);
  // A broken delta is dropped, and one update never counts for more than a whole screen.
  if (!std::isfinite(d)) return;
  d = std::clamp(d, -RunnerMotion::kReferenceWidth, RunnerMotion::kReferenceWidth);
  // Movement towards a wall is dropped here instead of being stored, so it cannot push the runner
  // later.
  if (RunnerMotion::IsWallAtSide(transform(), d)) return;
  screenDelta += d;
}

void VCPlayer::OnFingerUp(const engine::Finger& /*finger*/) {
  if (!isActiveAndEnabled()) return;
  trackedFinger = -1;
  // Movement no physics step has used yet is thrown away, so the runner does not drift on after
  // the finger lifts.
  screenDelta = 0;
}

bool VCPlayer::IsOnGround(bool& isDownhill) const {
  return RunnerMotion::IsOnGround(transform(), isDownhill);
}

bool VCPlayer::IsOnGround() const {
  bool downhill = false;
  return IsOnGround(downhill);
}

void VCPlayer::FixedUpdate() {
  if (ControllerIs(static_cast<int>(VacuumModeState::End))) return;
  const float dt = engine::Time::fixedDeltaTime();
  engine::Vec3 lateral(0);
  if (screenDelta != 0)
    lateral = engine::math::Normalize(transform().right()) * screenDelta * touchSensitivity * dt;
  // The accumulated finger movement is used once.
  if (trackedFinger >= 0 && screenDelta != 0) screenDelta = 0;
  isOnLift = RunnerMotion::IsOnLift(transform());
  // Sampled before the corner step below, which works on the transform.
  const bool onGround = IsOnGround();
  StepVelocity(lateral);
  // A zero targetPos means that no corner is being turned. During a turn the velocity just set by
  // StepVelocity is cancelled, and the sideways part goes to the corner step instead.
  if (targetPos != engine::Vec3(0) && (m_state == State::Running || m_state == State::Gliding)) {
    SetVelocity(engine::Vec3(0));
    if (RunnerMotion::CornerTurn{targetPos, changeDirMoveSpeed, changeDirAngleSpeed}.Step(transform(),
                                                                                          lateral, dt))
      isSheildTouch = false;
  }
  // Only Running changes to Gliding; a jump keeps its state when it leaves the ground. The small
  // speed limit keeps a ground check that fails for a moment from starting a glide on level track.
  if (!onGround && std::abs(Velocity().y) > 0.01f && m_state == State::Running) SetState(State::Gliding);
}

// Each physics step closes 35% of the gap to the wanted velocity: from rest towards 10 it gives
// 3.5, then 5.775. In Running and Gliding the wanted height speed is that of the sideways part
// alone, so on a level runner a fall of -10 is eased to -6.5. JumpUp keeps its own height speed
// and runs 1.2 times as fast, without the lift factor. Other states leave the velocity as it is.
void VCPlayer::StepVelocity(const engine::Vec3& lateral) {
  const engine::Vec3 forward = engine::math::Normalize(transform().forward());
  const engine::Vec3 current = Velocity();
  if (m_state == State::Running || m_state == State::Gliding) {
    // Level flight even off the ground: an edge makes the runner sink slowly, not fall.
    engine::Vec3 v = forward * speed * (isOnLift ? onLiftSpeedScale : 1.0f);
    v.y = 0;
    SetVelocity(engine::math::Lerp(current, v + lateral, 0.35f));
  } else if (m_state == State::JumpUp) {
    engine::Vec3 h = forward * speed * 1.2f + lateral;
    SetVelocity(engine::math::Lerp(current, engine::Vec3(h.x, current.y, h.z), 0.35f));
  }
}

// Entering the state already held does nothing, so the effects below run once per change. Running,
// Gliding and JumpUp have none; StepVelocity picks them up on the next physics step.
void VCPlayer::SetState(State state) {
  if (state == m_state) return;
  m_state = state;
  switch (state) {
    case State::Dead:
      if (virtualCamera) {
        // Without its targets the camera stops tracking the dead runner.
        virtualCamera->follow.reset();
        virtualCamera->lookAt.reset();
      }
      SetVelocity(engine::Vec3(0));
      break;
    case State::Win: {
      SetVelocity(engine::Vec3(0));
      VCGameController* c = VCGameController::ins(gameObject().world());
      if (engine::GameObject* fx = c ? c->successEffect.get() : nullptr) {
        fx->SetActive(true);
        if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play(true);
      }
      break;
    }
    case State::Behit:
      SetVelocity(engine::Vec3(0));
      break;
    default:
      break;
  }
}

void VCPlayer::OnAnimationEventListener(const std::string& eventName) {
  // Behit has no velocity rule in StepVelocity, so this event is what gets the runner moving
  // again. Death outlasts a hit animation that is still playing.
  if (eventName == "behitEnd" && m_state != State::Dead) {
    SetState(State::Running);
    return;
  }
  Actor::OnAnimationEventListener(eventName);
}

void VCPlayer::OnTriggerEnter(engine::Collider* other) {
  if (!other || other->isDestroying()) return;
  if (m_state == State::Dead || m_state == State::Win ||
      !ControllerIs(static_cast<int>(VacuumModeState::Gaming)))
    return;
  engine::GameObject& go = other->gameObject();
  // The tags are tried in order and the first match wins. On contact with the camera only the
  // model is hidden; the runner's own object stays active and keeps moving.
  if (go.CompareTag("MainCamera")) {
    if (modelTf) modelTf->gameObject().SetActive(false);
  } else if (go.CompareTag("Point")) {
    // The CornerTurn object is temporary: the turn lives in targetPos and the two speeds, which
    // FixedUpdate hands to a new one each step.
    RunnerMotion::CornerTurn{targetPos, changeDirMoveSpeed, changeDirAngleSpeed}.Begin(*other, transform());
  } else if (go.CompareTag("Dollar")) {
    EnterDollar(go);
  } else if (go.CompareTag("DieArea")) {
    SetState(State::Dead);
  } else if (go.CompareTag("Finish")) {
    SetState(State::Win);
  }
}

void VCPlayer::EnterDollar(engine::GameObject& coin) {
  VCGameController* c = VCGameController::ins(gameObject().world());
  if (GameUI* hud = c ? c->gameUI.get() : nullptr)
    hud->GainGoldWithFlyEffect(1, coin.transform().position(), goldCfg, 1);
  // The coin goes only after its position was read for the fly effect. It is also used up, with
  // the haptic tap, when there is no HUD to count it.
  gameObject().world().Destroy(&coin);
  GameHaptics::LightImpact();
}

void VCPlayer::OnTriggerStay(engine::Collider* other) {
  if (!other || other->isDestroying() || !other->gameObject().CompareTag("Obstacle") || !modelTf) return;
  if (m_state == State::Dead || m_state == State::Win ||
      !ControllerIs(static_cast<int>(VacuumModeState::Gaming)))
    return;
  // The capsule under the model is preferred, because it is the model that gets pushed out of the
  // obstacle, not the runner's transform. The runner's own capsule is the fallback.
  engine::Collider* body = modelTf->gameObject().GetComponentInChildren<engine::CapsuleCollider>();
  if (!body) body = GetComponent<engine::CapsuleCollider>();
  if (body) RunnerMotion::PushModelOut(*modelTf, *body, *other);
}

void VCPlayer::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject) LandOn(*collision.gameObject, false);
}

void VCPlayer::OnCollisionStay(const engine::Collision& collision) {
  if (collision.gameObject) LandOn(*collision.gameObject, true);
}

void VCPlayer::LandOn(const engine::GameObject& go, bool fromGlideOnly) {
  if (!go.CompareTag("Ground") && !go.CompareTag("Finish") && !go.CompareTag("Lift")) return;
  // A first contact may end a jump or a glide, a lasting one only a glide. Otherwise the ground
  // still touched at take-off could end the jump at once.
  if (fromGlideOnly ? m_state != State::Gliding : m_state != State::JumpUp && m_state != State::Gliding)
    return;
  // Lasting contacts report again and again, so the flag allows one pending landing at a time.
  if (landingPending_ || !IsOnGround()) return;
  landingPending_ = true;
  Invoke(
      [this] {
        landingPending_ = false;
        // The state is checked again because the runner may have died or won during the 0.3 s
        // wait.
        if (m_state != State::Dead && m_state != State::Win) SetState(State::Running);
      },
      0.3f);
}

void VCPlayer::FurAction(engine::Transform* fur) {
  if (fur) StartRoutine(FlyIn(fur));
}

// Holding a Ref lets the loop notice when the piece is destroyed between frames, and end.
engine::Routine VCPlayer::FlyIn(engine::Ref<engine::Transform> fur) {
  if (!fur || !endPosTf) co_return;
  // The piece leaves its NPC, which runs off and hides while the piece is still in the air.
  fur->SetParent(nullptr, true);
  // The target is read once, so the piece heads for where the mouth was at the start, even though
  // the runner moves on.
  const engine::Vec3 target = endPosTf->position();
  const engine::Vec3 dir = engine::math::Normalize(target - fur->position());
  float speed = 5;
  while (fur) {
    const engine::Vec3 to = target - fur->position();
    // The squared distance 0.0001 means within 0.01 units of the target.
    if (glm::dot(to, to) <= 0.0001f) break;
    const float dt = engine::Time::deltaTime();
    // At 4 units/s per second the top speed of 8 is reached after 0.75 s, some 4.9 units into the
    // flight.
    speed = engine::math::MoveTowards(speed, 8, 4 * dt);
    fur->SetPosition(engine::math::MoveTowards(fur->position(), target, speed * dt));
    fur->SetUp(engine::math::Normalize(engine::math::Slerp(fur->up(), dir, 0.05f)));
    co_await engine::NextFrame();
  }
  if (fur) gameObject().world().Destroy(&fur->gameObject());
}

void VCPlayer::PlaySound(int id) {
  // Ids follow the order in which Start collected the audio sources.
  if (id < 0 || id >= static_cast<int>(audios.size())) return;
  engine::AudioSource* source = audios[static_cast<std::size_t>(id)].get();
  if (source && !source->isPlaying()) source->Play();
}

// Without a body the velocity reads as zero, so Running never turns into Gliding.
engine::Vec3 VCPlayer::Velocity() const { return rig ? rig->velocity() : engine::Vec3(0); }

void VCPlayer::SetVelocity(const engine::Vec3& v) {
  if (rig) rig->SetVelocity(v);
}

}  // namespace game
