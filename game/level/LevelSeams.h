#pragma once
// What the main level flow needs of the screens and actors that other subsystems build. Each one is
// an interface its component (or manager) implements; the flow looks it up and skips its step when
// none is there, so the main scene runs before those subsystems exist.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "game/boot/tables/SkinInfoCfg.h"
#include "game/level/RunnerSound.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace game {

class GameUI;

/// What the runner asks of the level flow; every hook is optional, and a hook of a level flow that has
/// gone reads as unset.
struct RunnerLevel {
  /// The controller's state as a number (None 0, Ready 1, Gaming 2, End 3, Loading 4); unset reads 0.
  std::function<int()> gameState;
  /// The first touch of a level: the controller enters Gaming, hides the guide, shows the bar...
  std::function<void()> startLevel;
  /// Whether the guide finger is shown (a touch then resumes a stopped runner), and hiding it.
  std::function<bool()> isGuideShown;
  std::function<void()> hideGuide;
  std::function<void()> showGuide;
  /// The HUD that shows floating tips and pays out coins.
  std::function<GameUI*()> gameUI;
  /// The fur bar image the controller holds.
  std::function<engine::Image*()> bar;
  /// The level-success effect shown when the runner wins.
  std::function<engine::GameObject*()> winEffect;
};

/// The runner. Found on the "Player" template's root (or on the runner kept across scene loads).
class LevelRunner {
 public:
  virtual ~LevelRunner() = default;
  virtual engine::Transform& RunnerTransform() = 0;
  /// Reached the finish (its win state).
  virtual bool IsWin() const = 0;
  /// Died (its dead state).
  virtual bool IsDead() const = 0;
  /// Back to the start of a run: waiting for the first touch.
  virtual void ReInit() = 0;
  /// The camera and the follow rig it drives.
  virtual void SetCamera(engine::Camera* camera, engine::VirtualCamera* followCamera) = 0;
  /// Applies a skin row (its model).
  virtual void SetSkin(const Table::SkinInfoCfg& skin) = 0;
  /// Gives the fur of the shown model the controller's current fur material.
  virtual void UpdateFurMaterial() = 0;
  /// Fraction of the body covered with fur, 0..1.
  virtual float GetFurPer() const = 0;
  /// Fur units that make a whole body.
  virtual int FurPerBase() const { return 45; }
  /// Plays `sound` unless it is missing or already playing.
  virtual void PlaySound(RunnerSound sound) = 0;
  /// 0: steering by drag on the track; 1: joystick walking in the skin room.
  virtual void SetMoveOperateType(int type) = 0;
  virtual void SetFriction(bool on) = 0;
  /// Stands still (its idle state).
  virtual void StandIdle() = 0;
  /// The level flow's hooks, handed over when the controller takes the runner.
  virtual void SetLevel(RunnerLevel /*hooks*/) {}
  /// Where it died (its own position by default).
  virtual engine::Vec3 DiePosition() { return RunnerTransform().position(); }
  /// Holds its body still against physics (revived at a new spot).
  virtual void SetBodyKinematic(bool /*on*/) {}
};

/// The unlock progress bar ("UI/UnlockPropBar"), shown before the settlement.
class UnlockBarScreen {
 public:
  virtual ~UnlockBarScreen() = default;
  /// Shows the skin's progress; `onClose` runs once when the bar closes.
  virtual void SetSkinBar(const Table::SkinInfoCfg& skin, std::function<void()> onClose) = 0;
};

/// The skin screen ("UnlockSkin") and the prop screen ("UnlockProp") below the HUD's parent.
class UnlockScreen {
 public:
  virtual ~UnlockScreen() = default;
  virtual void Show() = 0;
  /// Skin screen only: scrolls to a skin and selects it.
  virtual void ScrollTo(int /*skinId*/, bool /*animated*/) {}
  virtual void SetUnlockSelectId(int /*skinId*/) {}
};

/// A pair of ad buttons below a panel ("ADBtnGroup"): "watch" plays a rewarded ad for `placement`,
/// then runs `onSure`; "no thanks" runs `onCancel`.
class AdButtonPair {
 public:
  virtual ~AdButtonPair() = default;
  virtual void Offer(const std::string& placement, std::function<void()> onSure,
                     std::function<void()> onCancel) = 0;
};

/// The finale's action selector.
class ActionSelector {
 public:
  virtual ~ActionSelector() = default;
  virtual void ResetUI() = 0;
  /// Shows the chooser at the bed; the camera icon (the photo action) only with an ending set.
  virtual void Show(bool /*withCameraIcon*/) {}
  virtual void Hide() {}
  /// The photo panel after the photo action; hidden again when the runner resets.
  virtual void ShowPhotoPanel() {}
  virtual void HidePhotoPanel() {}
};

/// The finale's ending stage found in the parents of the bed: poses with the runner.
class FinaleEnding {
 public:
  virtual ~FinaleEnding() = default;
  virtual void PlayPoseDanceAnimation() = 0;
  virtual void PlayPoseKissAnimation() = 0;
  virtual void PlayPoseAnimation() = 0;
  /// Where the runner stands for the photo (`playerStandPosePositionTf`), or null.
  virtual engine::Transform* PlayerStandPosePosition() = 0;
};

/// A finale NPC.
class FinaleNpc {
 public:
  virtual ~FinaleNpc() = default;
  virtual void SetSex(bool isMan, bool animated) = 0;
};

/// The story flow.
class StoryFlow {
 public:
  virtual ~StoryFlow() = default;
  /// Starts the episode due after the level just won; false when none is due.
  virtual bool CheckToExecuteStory() = 0;
};

/// The pop-up manager (sign-in).
class PopupFlow {
 public:
  virtual ~PopupFlow() = default;
  virtual void Init() = 0;
  /// Opens the sign-in calendar when a claim is due.
  virtual void CheckPopView() = 0;
  virtual void ShowSignPanel() = 0;
};

/// The skin room ("skinroom"), in the skin-room variant only.
class SkinRoomLink {
 public:
  virtual ~SkinRoomLink() = default;
  virtual void SetTipPanels(engine::Transform* tips, engine::Transform* adGoldTip) = 0;
  virtual engine::Transform* RoleStand() = 0;
  /// Offset added to the stand point when entering a finished room 1 (doorway 2 minus doorway 1).
  virtual engine::Vec3 StandOffset() = 0;
  virtual void OpenDoor() = 0;
  virtual void CloseDoor() = 0;
  virtual void SetRoomCameraActive(bool on, engine::Transform* follow) = 0;
  virtual void ToCheckShowTips() = 0;
  virtual void NpcLandmasksToUpdateUI() = 0;
  virtual void SetAlphaState(bool on) = 0;
  virtual void UpdateRoom(bool isInit) = 0;
  /// Refreshes the room's skin pads after the player's skins changed (a won level, a new skin).
  virtual void UpdateSelectSkins() {}
};

}  // namespace game
