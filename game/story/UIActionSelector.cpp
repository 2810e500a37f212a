/*
 * Swings a pointer back and forth in an endless tween and turns the angle at which the player
 * stops it into an action for the runner. Start builds the swing once, ResetUI rewinds it and
 * re-enables the button, and a press freezes it before the angle is read.
 */
#include "game/story/UIActionSelector.h"

#include "engine/core/TypeOf.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/runner/Player.h"
#include "game/story/ActionChoice.h"

namespace game {

ENGINE_DEFINE_COMPONENT(UIActionSelector)

void UIActionSelector::Awake() {
  if (stopButton) stopButton->onClick.Connect(this, [this] { OnStopClick(); });
}

void UIActionSelector::Start() { BuildSwing(); }

void UIActionSelector::BuildSwing() {
  if (!pointer || sequence.active()) return;
  // Each leg adds to the current rotation: from 0 the pointer goes to 28, then -28, then back to
  // 0, so the restart does not jump. The middle leg covers twice the angle in twice the time,
  // which keeps the speed constant.
  auto swing = [this](float degrees, float seconds) {
    return engine::tween::LocalRotate(pointer->transform(), {0, 0, degrees}, seconds,
                                      engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::Linear);
  };
  sequence = engine::tween::NewSequence(this)
                 .Append(swing(28, time))
                 .Append(swing(-56, 2 * time))
                 .Append(swing(28, time))
                 .SetLoops(-1, engine::LoopType::Restart);
}

void UIActionSelector::ResetUI() {
  if (stopButton) stopButton->SetInteractable(true);
  if (sequence.active()) sequence.Restart();
  if (cameraIcon) cameraIcon->gameObject().SetActive(false);
}

void UIActionSelector::Show(bool withCameraIcon) {
  Shown().SetActive(true);
  if (cameraIcon) cameraIcon->gameObject().SetActive(withCameraIcon);
}

void UIActionSelector::Hide() { Shown().SetActive(false); }

void UIActionSelector::ShowPhotoPanel() {
  if (photoPanel) photoPanel->gameObject().SetActive(true);
}

void UIActionSelector::HidePhotoPanel() {
  if (photoPanel) photoPanel->gameObject().SetActive(false);
}

void UIActionSelector::StopPointer() {
  // Paused, not killed, so that ResetUI can still restart the same sequence.
  if (sequence.active()) sequence.Pause();
}

void UIActionSelector::OnStopClick() {
  if (stopButton) stopButton->SetInteractable(false);
  StopPointer();
  const float z = pointer ? pointer->transform().localEulerAngles().z : 0.0f;
  // Fixed at the press, so nothing that moves the pointer during the delay can change the action.
  const int choice = static_cast<int>(ActionChoice::At(z));
  Invoke(
      [this, choice] {
        Hide();
        if (Player* runner = Player::ins(gameObject().world())) runner->SelctToPlayAction(choice);
      },
      0.1f);
}

}  // namespace game
