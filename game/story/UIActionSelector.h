#pragma once
// The finale's action chooser at the bed: a pointer swings over three bands (dance, kiss, photo)
// until the player presses stop; the band under it is the action the runner plays. It also shows
// the photo panel after the photo pose.
#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/LevelSeams.h"
#include "game/story/PhotoPanel.h"

namespace game {

class UIActionSelector : public engine::Component, public ActionSelector {
  ENGINE_COMPONENT(UIActionSelector, engine::Component)
 public:
  /// What shows at the bed (the whole selector when unset); the photo panel stands beside it.
  engine::Ref<engine::GameObject> chooser;
  engine::Ref<engine::RectTransform> pointer;
  /// Seconds of a quarter swing (centre to one side).
  float time = 0.2f;
  engine::Ref<engine::Button> stopButton;
  engine::Ref<engine::Image> cameraIcon;
  engine::Ref<PhotoPanel> photoPanel;
  engine::Sequence sequence;

  /// Stop button on, the swing from its start, the camera icon hidden.
  void ResetUI() override;
  void Show(bool withCameraIcon) override;
  void Hide() override;
  void ShowPhotoPanel() override;
  void HidePhotoPanel() override;
  /// Pauses the swing.
  void StopPointer();
  /// The stop button: reads the band under the pointer and, 0.1 s later, hides the chooser and has
  /// the runner play that action.
  void OnStopClick();

  void Awake() override;
  void Start() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("chooser", &UIActionSelector::chooser);
    f.Add("pointer", &UIActionSelector::pointer);
    f.Add("time", &UIActionSelector::time);
    f.Add("stopButton", &UIActionSelector::stopButton);
    f.Add("cameraIcon", &UIActionSelector::cameraIcon);
    f.Add("photoPanel", &UIActionSelector::photoPanel);
  }

 private:
  void BuildSwing();
  engine::GameObject& Shown() const { return chooser ? *chooser : gameObject(); }
};

}  // namespace game
