// The end of a level: reward doors opened by score, the finish without doors, the bed and the finale
// action chosen there.
#include <charconv>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/common/Common.h"
#include "game/level/FindSeam.h"
#include "game/profile/DataManager.h"
#include "game/runner/Player.h"

namespace game {
namespace {

// Ends the level by one of three routes: numbered reward doors, a finish that scores in one step,
// or a bed where an action is chosen. The doors and the finish compare the score with
// openRewardDoorConditions, then set the gold multiplier and the winType of the animator. The bed
// stores its FinaleEnding and holds the runner in Boarding until SelctToPlayAction is called. That
// call either wins on the spot or walks the runner to a target, where ArriveForAction plays the
// chosen action. This offset is the camera position shared by the first door and the finish.
const engine::Vec3 kFinaleCameraOffset{0, 2.68f, -7};

// Sets camera updates and blends together so that both follow the same clock; does nothing without
// a main camera that carries a brain.
void SetBrainTiming(engine::CameraUpdateTiming timing) {
  engine::Camera* camera = engine::Camera::main();
  auto* brain = camera ? camera->gameObject().GetComponent<engine::CameraBrain>() : nullptr;
  if (!brain) return;
  brain->updateMethod = timing;
  brain->blendUpdateMethod = timing;
}

}  // namespace

// Reads the number after the first four characters, whatever those are: "Door3" gives 3, while
// "Door12", "Door3a" and "Door" give 0, which the caller treats as an error.
int Player::RewardDoorNumber(const std::string& name) {
  if (name.size() <= 4) return 0;
  int n = 0;
  const char* first = name.data() + 4;
  auto [end, ec] = std::from_chars(first, name.data() + name.size(), n);
  // Doors are numbered 1 to 4; anything else is a broken door, not a door to open.
  if (ec != std::errc() || end != name.data() + name.size() || n < 1 || n > 4) return 0;
  return n;
}

void Player::EnterRewardDoor(engine::GameObject& door) {
  const int n = RewardDoorNumber(door.name());
  if (n == 0) {
    engine::Log::Error("reward door '" + door.name() + "': no door number 1-4 after its fourth character");
    return;
  }
  // The first door starts the finale view whether or not it opens.
  if (n == 1) {
    SetBarVisible(false);
    cameraFollowOffsetTo = kFinaleCameraOffset;
  }
  // Conditions are stored in reverse door order: door 1 reads entry 3 and door 4 reads entry 0. A
  // missing entry requires a score of 0.
  const std::size_t entry = static_cast<std::size_t>(4 - n);
  const float need = entry < openRewardDoorConditions.size() ? openRewardDoorConditions[entry] : 0;
  if (need <= static_cast<float>(score)) {
    // The trigger sits inside the door, whose animator swings it open.
    engine::Animator* animator = door.GetComponentInParent<engine::Animator>();
    if (!animator) animator = door.GetComponentInChildren<engine::Animator>();
    if (animator) animator->SetTrigger("open");
    if (engine::AudioSource* opening = Audio(RunnerSound::RewardDoor)) {
      // Each door sounds higher than the one before: 1, 1.15, 1.3, then 1.45.
      opening->pitch = 1 + 0.15f * static_cast<float>(n - 1);
      PlaySound(RunnerSound::RewardDoor);
    }
    engine::Ref<engine::GameObject> trigger(&door);
    Invoke(
        [trigger] {
          if (trigger) trigger->SetActive(false);
        },
        0.5f);
    // Doors 1 to 4 pay 1, 2, 3 and 5; each opened door replaces the multiplier of the one before.
    DataManager::SetGoldMult(n == 4 ? 5 : n);
    // No door follows the fourth: through it the run is won, as the finish pays its best.
    if (n == 4) {
      Invoke(
          [this] {
            // The runner may have died or won during the half second of waiting.
            if (m_state == State::Dead || m_state == State::Win) return;
            SetAnimatorFloat("winType", 4);
            SetState(State::Win);
          },
          0.5f);
    }
    return;
  }
  // A closed door ends the run with the result of the door before it: stopping at door 3 gives
  // winType 2. The multiplier is not touched here.
  SetAnimatorFloat("winType", static_cast<float>(n - 1));
  SetState(State::Win);
}

void Player::EnterFinish() {
  SetBarVisible(false);
  cameraFollowOffsetTo = kFinaleCameraOffset;
  float winType = 0;
  // The first condition met wins, so the list must run from the highest score to the lowest. With
  // 90, 60, 30, 10 and a score of 45, entry 2 matches and gives multiplier 2 and winType 2. If
  // none is met, winType is 0 and the multiplier stays as it was.
  for (std::size_t i = 0; i < 4 && i < openRewardDoorConditions.size(); ++i) {
    if (openRewardDoorConditions[i] <= static_cast<float>(score)) {
      DataManager::SetGoldMult(i == 0 ? 5 : 4 - static_cast<int>(i));
      winType = static_cast<float>(4 - i);
      break;
    }
  }
  SetAnimatorFloat("winType", winType);
  SetState(State::Win);
}

void Player::EnterBed(engine::GameObject& bed) {
  // Walking to the seat can cross the bed's trigger again; the finale starts once per attempt.
  if (atBed_) return;
  atBed_ = true;
  ending.reset();
  // The ending may sit on the bed or on any ancestor; the nearest one is used.
  for (engine::Transform* t = &bed.transform(); t; t = t->parent()) {
    if (auto* e = SeamOn<FinaleEnding>(&t->gameObject())) {
      ending = dynamic_cast<engine::Component*>(e);
      break;
    }
  }
  ActionSelector* chooser = FindSeam<ActionSelector>(gameObject().world());
  if (chooser) chooser->Show(Ending() != nullptr);
  SetState(State::Boarding);
  SetAnimatorTrigger("idleWin");
  // Together with Boarding this blocks steering. It also outlasts Boarding, so a finger cannot
  // steer the walk that follows; ReInit clears it.
  isSheildTouch = true;
  SetVelocity(engine::Vec3(0));
  engine::Transform* sit = nullptr;
  // A seat made for the shown model comes first, then the common seat, then the bed's own
  // position.
  if (fbxTf) sit = Common::seekChildByName(&bed.transform(), "SitdownPoint_" + fbxTf->gameObject().name());
  if (!sit) sit = Common::seekChildByName(&bed.transform(), "SitdownPoint");
  bedSitdownPosition = sit ? sit->position() : bed.transform().position();
  if (virtualCamera) virtualCamera->lookAt.reset();
  finaleChosen_ = false;
  // With no chooser on screen the run would wait at the bed for ever: unless someone picks an action
  // meanwhile, dance and win.
  if (!chooser) {
    Invoke(
        [this] {
          if (!finaleChosen_ && m_state == State::Boarding) SelctToPlayAction(1);
        },
        kBedChoiceWait);
  }
}

// The ending is kept as a component so that its life can be checked before the cast; a destroyed
// one reads as null.
FinaleEnding* Player::Ending() const {
  return ending.alive() ? dynamic_cast<FinaleEnding*>(ending.get()) : nullptr;
}

void Player::SelctToPlayAction(int id) {
  // Other ids return before finaleChosen_ is set, so the fallback in EnterBed can still act.
  if (id < 1 || id > 3) return;
  finaleChosen_ = true;
  FinaleEnding* end = Ending();
  // Action 1 is danced where the runner stands; 2 and 3 walk first.
  if (id == 1) {
    SetAnimatorFloat("winType", end ? 5.0f : 4.0f);
    if (end) end->PlayPoseDanceAnimation();
    SetState(State::Win);
    return;
  }
  SetAnimatorTrigger("run");
  SetState(State::Running);
  engine::Vec3 target = bedSitdownPosition;
  if (end && id == 3) {
    if (engine::Transform* stand = end->PlayerStandPosePosition()) target = stand->position();
  }
  // Keeping the runner's own height makes the walk level, whatever the height of the seat.
  target.y = transform().position().y;
  // The walk goes at half of speed: 6 units at speed 4 take 3 seconds. A speed of zero would
  // divide by zero, so the move then takes no time.
  const float duration = speed > 0 ? glm::length(target - transform().position()) / speed * 2 : 0;
  // The camera changes to LateUpdate while a tween moves the runner; ArriveForAction sets
  // FixedUpdate again.
  SetBrainTiming(engine::CameraUpdateTiming::LateUpdate);
  engine::tween::NewSequence(this)
      .Append(engine::tween::Move(transform(), target, duration).SetEase(engine::Ease::Linear))
      .AppendCallback([this, id] { ArriveForAction(id); });
  if (!modelTf) return;
  if (!end || id == 2) {
    engine::tween::LocalRotate(*modelTf, {0, end ? 30.0f : 90.0f, 0}, duration,
                               engine::RotateMode::LocalAxisAdd);
  } else {
    engine::tween::LookAt(*modelTf, target, duration);
  }
}

void Player::ArriveForAction(int id) {
  FinaleEnding* end = Ending();
  // Without an ending both actions sit down, and action 2 adds the kiss 0.8 seconds later, after
  // the sitting has begun.
  if (!end) {
    SetAnimatorTrigger("sitdown");
    if (id == 2) {
      Invoke(
          [this] {
            SetAnimatorFloat("kissType", 0);
            SetAnimatorTrigger("kiss");
          },
          0.8f);
    }
  } else if (id == 2) {
    SetAnimatorFloat("kissType", 1);
    SetAnimatorTrigger("kiss");
    end->PlayPoseKissAnimation();
  } else {
    PlayPhoto(*end);
  }
  // The photo waits in Boarding while the model turns to the camera; the callback in PlayPhoto
  // then sets Win.
  if (end && id == 3) {
    SetState(State::Boarding);
    // The models' controllers know "idleWin" as the trigger of the idle-win pose.
    SetAnimatorTrigger("idleWin");
  } else {
    // Straight into Win: the kiss earns no state-entry gold and no success effect.
    m_state = State::Win;
  }
  SetVelocity(engine::Vec3(0));
  SetBrainTiming(engine::CameraUpdateTiming::FixedUpdate);
}

void Player::PlayPhoto(FinaleEnding& end) {
  engine::Vec3 eye = transform().position();
  if (engine::Camera* camera = engine::Camera::main()) eye = camera->transform().position();
  // Levelling the point with the runner keeps the model upright as it turns, even when the camera
  // is high above.
  eye.y = transform().position().y;
  if (modelTf) {
    engine::tween::NewSequence(this)
        .Append(engine::tween::LookAt(*modelTf, eye, 0.4f))
        .AppendCallback([this] {
          m_state = State::Win;
          SetVelocity(engine::Vec3(0));
          SetAnimatorTrigger("pose");
          Invoke([this] { PlaySound(RunnerSound::PhotoPose); }, 0.1f);
        });
  }
  end.PlayPoseAnimation();
  if (engine::VirtualCamera* rig = virtualCamera.get()) {
    // The camera must stop following before the tween below, or following would work against the
    // move of 5 units backwards.
    rig->follow.reset();
    engine::Transform& t = rig->transform();
    // This tween is on the camera's transform and can outlast the runner, so its callback captures
    // the world and looks the player up before showing the panel.
    engine::tween::Move(t, t.position() - t.forward() * 5.0f, 0.5f)
        .OnComplete([world = &t.gameObject().world()] {
          if (!Player::ins(*world)) return;
          if (ActionSelector* chooser = FindSeam<ActionSelector>(*world)) chooser->ShowPhotoPanel();
        });
  }
}

void Player::SetAnimatorTrigger(const std::string& name) {
  if (m_animation && m_animation->animator) m_animation->animator->SetTrigger(name);
}

void Player::SetAnimatorFloat(const std::string& name, float value) {
  if (m_animation && m_animation->animator) m_animation->animator->SetFloat(name, value);
}

}  // namespace game
