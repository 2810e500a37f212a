// The runner's small operations: skin change, stopping, friction, the sliding plate, the spin.
#include <algorithm>

#include "engine/log/Log.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/level/FindSeam.h"
#include "game/runner/Player.h"

namespace game {

// Swaps the runner's model, handles its small state changes and puts everything back for a new
// attempt. SetSkin chooses one child of modelTf as fbxTf and points the animator and fur manager
// at it, so the code below always acts on the model being shown. ReInit clears state that the
// contact and finale code leave behind: tweens, delayed calls, routines and flags. It stops those
// before it restores the idle pose.
void Player::OnAnimationEventListener(const std::string& eventName) {
  Actor::OnAnimationEventListener(eventName);
  if (eventName == "behitEnd" && m_state != State::Dead) SetState(State::Running);
}

void Player::SetSkin(const Table::SkinInfoCfg& info) {
  // The model already shown is left alone, and then skinInfo and isMan also keep their earlier
  // values.
  if (skinInfo && fbxTf && skinInfo->model == info.model) return;
  engine::Transform* next = nullptr;
  if (modelTf) {
    for (engine::Transform* child : modelTf->children()) {
      if (child->gameObject().name() == info.model) {
        next = child;
        break;
      }
    }
  }
  if (!next) {
    // A skin row naming a model the runner does not have keeps the model shown (or, with none
    // shown yet, the first one), rather than leaving the runner invisible.
    engine::Transform* keep =
        fbxTf ? fbxTf.get()
              : (modelTf && !modelTf->children().empty() ? modelTf->children().front() : nullptr);
    engine::Log::Error("skin " + std::to_string(info.id) + ": model '" + info.model +
                       "' is not a model of the runner; " +
                       (keep ? "showing '" + keep->gameObject().name() + "'" : "the runner has no model"));
    // When the model shown is the one kept, nothing changes, so skinInfo still describes the
    // earlier row.
    if (!keep || keep == fbxTf) return;
    next = keep;
  }
  skinInfo = info;
  isMan = info.isMan;
  // Hiding comes before showing: if next is already fbxTf, the reverse order would leave the
  // runner invisible.
  if (fbxTf) fbxTf->gameObject().SetActive(false);
  next->gameObject().SetActive(true);
  fbxTf = next;
  if (m_animation) m_animation->animator = next->gameObject().GetComponent<engine::Animator>();
  furManager = next->gameObject().GetComponent<ActorFurManager>();
  // After the new model's own start, so the fur it shows matches the score.
  Invoke(
      [this] {
        // The fraction falls as the score rises: with furPerBase 100, a score of 30 gives 0.7, and
        // 100 or more gives 0.
        if (furManager)
          furManager->InitRandomFurCount(
              std::clamp((furPerBase - static_cast<float>(score)) / furPerBase, 0.0f, 1.0f));
      },
      0);
}

// Gives null for an index outside the audios list as well as for an empty slot, so callers must
// test the result.
engine::AudioSource* Player::Audio(RunnerSound sound) const {
  const int id = SoundIndex(sound);
  return id >= 0 && id < static_cast<int>(audios.size()) ? audios[static_cast<std::size_t>(id)].get()
                                                         : nullptr;
}

void Player::PlaySound(RunnerSound sound) {
  engine::AudioSource* source = Audio(sound);
  // A sound still playing is left to finish; PlaySoundFromStart is the variant that plays
  // regardless.
  if (source && !source->isPlaying()) source->Play();
}

void Player::Stand() {
  SetState(State::Idle);
  if (m_animation && m_animation->animator) m_animation->animator->SetTrigger("idleWin");
  // The body stays kinematic until OnFingerDown resumes the run or ReInit clears it.
  if (rig) rig->SetKinematic(true);
  if (level.showGuide) level.showGuide();
}

void Player::SetFriction(bool isFriction) {
  if (!capsuleCollider) return;
  capsuleCollider->material = isFriction ? normalPhysicMaterial : zeroPhysicMaterial;
}

void Player::SetSlidingPlateVisible(bool isVisible) {
  if (!slidingPlate || !fbxTf) return;
  // The plate is attached again on each call because SetSkin may have changed fbxTf since the last
  // one.
  slidingPlate->SetParent(fbxTf.get());
  slidingPlate->SetLocalRotation(engine::math::Euler({-82, 0, 0}));
  slidingPlate->gameObject().SetActive(isVisible);
}

void Player::PlayRotateAction() {
  // The turn is added to the current rotation, so a second spin must wait until the first has
  // ended.
  if (isRotating || !modelTf) return;
  isRotating = true;
  // The runner's own sequence: its end never reaches a destroyed runner.
  engine::tween::NewSequence(this)
      .Append(engine::tween::LocalRotate(*modelTf, {0, 360, 0}, 0.4f, engine::RotateMode::LocalAxisAdd))
      .AppendCallback([this] { isRotating = false; });
}

void Player::ResetModelTf() {
  if (!modelTf) return;
  // Running tweens must go first, or they would overwrite the pose set below.
  engine::tween::Kill(modelTf.get());
  isRotating = false;
  modelTf->SetLocalPositionAndRotation(engine::Vec3(0), engine::math::Identity());
  if (ActionSelector* chooser = FindSeam<ActionSelector>(gameObject().world())) chooser->HidePhotoPanel();
}

void Player::ReInit() {
  // The spin and the walk from the bed are sequences owned by this; left running, their callbacks
  // would change the state of the new attempt.
  engine::tween::Kill(this);
  engine::tween::Kill(&transform());
  ResetModelTf();
  if (level.bar) bar = level.bar();
  if (ActionSelector* chooser = FindSeam<ActionSelector>(gameObject().world())) chooser->Hide();
  ending.reset();
  // EnterBed returns at once while this is set, so the finale could not start again without the
  // reset.
  atBed_ = false;
  SetState(State::Idle);
  SetBarVisible(false);
  cameraFollowOffsetTo = engine::Vec3(0);
  transform().SetRotation(engine::math::Identity());
  if (m_animation && m_animation->animator) m_animation->animator->Play("idle", 0);
  isSheildTouch = false;
  if (starEffect) starEffect->SetActive(false);
  if (smokeEffect) smokeEffect->SetActive(false);
  SetVelocity(engine::Vec3(0));
  if (rig) rig->SetKinematic(false);
  SetScore(scoreInit);
  if (furManager)
    furManager->InitRandomFurCount(std::max(0.0f, 1 - static_cast<float>(scoreInit) / furPerBase));
  targetPos = engine::Vec3(0);
  isRoll = false;
  // A landing or roll step pending from the last attempt must not reach this one.
  CancelInvoke();
  // The cancelled landing call would have cleared this flag; left set, it would make LandOn ignore
  // every later landing.
  landingPending_ = false;
  StopAllRoutines();
  SetSlidingPlateVisible(false);
  if (virtualCamera) virtualCamera->GetTransposer()->followOffset = cameraFollowOffsetNormal;
}

}  // namespace game
