/*
 * Connects the runner to its model, fur, camera and sounds, then handles its state changes and
 * per-frame checks. Awake finds the active model and its fur manager, on which the later steps
 * depend; Start derives the body fur from the starting score and adapts the camera to the screen.
 * SetState runs the side effects of entering a state, and Update uses it to end the run when the
 * fur is full. Finger input is connected only while the component is enabled.
 */
#include "game/runner/Player.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/TypeOf.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "game/boot/AbNumber.h"
#include "game/boot/LoadManager.h"
#include "game/common/Common.h"
#include "game/common/WorldInstance.h"
#include "game/profile/DataManager.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Player)

void Player::Awake() {
  WorldInstance<Player>::Set(*this);
  // Hooks set before it wakes (tests) hand out their bar now; the controller's come with SetLevel.
  if (!bar && level.bar) bar = level.bar();
  modelTf = Common::seekChildByName(&transform(), "model");
  if (modelTf) {
    // The first active child counts as the model shown; inactive ones are passed over.
    for (engine::Transform* m : modelTf->children()) {
      if (!m->gameObject().activeSelf()) continue;
      fbxTf = m;
      furManager = m->gameObject().GetComponent<ActorFurManager>();
      break;
    }
  }
  if (!m_animation) m_animation = GetComponent<ActorAnimation>();
  if (m_animation && fbxTf) {
    if (auto* animator = fbxTf->gameObject().GetComponent<engine::Animator>())
      m_animation->animator = animator;
  }
  speed *= AbNumber("SpeedScale", kSpeedScaleRange);
  capsuleCollider = GetComponent<engine::CapsuleCollider>();
  if (capsuleCollider) zeroPhysicMaterial = capsuleCollider->material;
  auto find = [this](const char* name) { return Common::seekChildByName(&transform(), name); };
  if (!starEffect) {
    if (auto* t = find("StarEffect")) starEffect = &t->gameObject();
  }
  if (!smokeEffect) {
    if (auto* t = find("SmokeEffect")) smokeEffect = &t->gameObject();
  }
  if (!slidingPlate) slidingPlate = find("SlidingPlate");
  if (fbxTf && !skinInfo) {
    // The model shown before any skin is applied.
    Table::SkinInfoCfg shown;
    shown.model = fbxTf->gameObject().name();
    shown.isMan = isMan;
    skinInfo = shown;
  }
}

void Player::Start() {
  Actor::Start();
  audios.clear();
  std::vector<std::string> clips;
  for (auto* source : gameObject().GetComponents<engine::AudioSource>()) {
    audios.push_back(source);
    // Clips and audios are filled in step, so an index means the same source in both.
    clips.push_back(source->clip.address());
  }
  for (const std::string& problem : CheckRunnerSounds(clips))
    engine::Log::Error("Player '" + engine::ObjectPath(gameObject()) + "': " + problem);
  SetBarVisible(false);
  SetScore(scoreInit);
  // Deferred because the fur manager's own Start picks a random amount, which could otherwise
  // replace this one. A score of 20 on a base of 45 gives about 0.56; the floor at 0 matters
  // because a negative fraction means random.
  Invoke(
      [this] {
        if (furManager)
          furManager->InitRandomFurCount(std::max(0.0f, 1 - static_cast<float>(scoreInit) / furPerBase));
      },
      0);
  if (engine::VirtualCamera* cam = virtualCamera.get()) {
    float aspect = static_cast<float>(engine::Screen::height()) /
                   static_cast<float>(std::max(1, engine::Screen::width()));
    // Widens the view on tall screens only: an aspect of 2.5 gives a factor of about 1.11, while 2
    // would fall below 1 and is held there.
    cam->fieldOfView *= std::max(1.0f, (aspect - 2.1653333f) / 3 + 1);
    cameraFollowOffsetNormal = cam->GetTransposer()->followOffset;
    cameraFollowOffsetDownhill = {cameraFollowOffsetNormal.x, 5.5f, cameraFollowOffsetNormal.z};
  }
}

void Player::OnEnable() {
  fingers_.Listen(
      gameObject().world(), this, [this](const engine::Finger& f) { OnFingerDown(f); },
      [this](const engine::Finger& f) { OnFingerUpdate(f); },
      [this](const engine::Finger& f) { OnFingerUp(f); });
}

void Player::OnDisable() { fingers_.Stop(); }

void Player::SetState(State state) {
  // Asking for the current state again does nothing, so staying in Win does not add its 100 gold
  // twice.
  if (state == m_state) return;
  switch (state) {
    case State::Dead:
      if (virtualCamera) {
        virtualCamera->follow.reset();
        virtualCamera->lookAt.reset();
      }
      SetVelocity(engine::Vec3(0));
      SetBarVisible(false);
      EnterState(state);
      PlaySexSound(RunnerSound::Death);
      diePos = transform().position();
      break;
    case State::Win:
      DataManager::SetLevelWaitToGainGold(DataManager::LevelWaitToGainGold() + 100);
      SetVelocity(engine::Vec3(0));
      SetBarVisible(false);
      if (level.winEffect) {
        if (engine::GameObject* fx = level.winEffect()) {
          fx->SetActive(true);
          if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play(true);
        }
      }
      EnterState(state);
      break;
    case State::Behit:
      m_state = state;
      if (m_animation) m_animation->Behit();
      SetVelocity(engine::Vec3(0));
      break;
    case State::JumpUp:
    case State::Gliding:
      m_state = state;
      break;
    default:
      EnterState(state);
      break;
  }
}

void Player::Update() {
  if (m_state == State::Dead) return;
  // Full fur kills only during play; in other game states the runner may be fully covered.
  if (furManager && furManager->IsFurFull() && GameState() == kGameGaming) {
    SetState(State::Dead);
    return;
  }
  // Closes a tenth of the remaining angle each frame: towards 30 from 0 it reads 3, then 5.7.
  rotateYOld = engine::math::Lerp(rotateYOld, rotateY, 0.1f);
  if (fbxTf) fbxTf->SetLocalRotation(engine::math::Euler({0, rotateYOld, 0}));
  // A zero target means no camera move is wanted, so the offset stays as it is.
  if (virtualCamera && cameraFollowOffsetTo != engine::Vec3(0)) {
    engine::Vec3& offset = virtualCamera->GetTransposer()->followOffset;
    offset = engine::math::Slerp(offset, cameraFollowOffsetTo, 0.02f);
  }
}

void Player::SetBarVisible(bool visible) {
  if (!bar) return;
  // Switching the parent hides the label along with the bar.
  if (engine::Transform* holder = bar->transform().parent()) holder->gameObject().SetActive(visible);
}

engine::Vec3 Player::Velocity() const { return rig ? rig->velocity() : engine::Vec3(0); }

void Player::SetVelocity(const engine::Vec3& v) {
  if (rig) rig->SetVelocity(v);
}

}  // namespace game
