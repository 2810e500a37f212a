#pragma once
// The runner the player steers: it runs forward by itself, a finger drag moves it sideways, it turns
// at corners and glides when it leaves the ground. Its body fur lives on the active model below
// "model". The level flow (the game controller) hands it its hooks (`level`) when it takes the runner.
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Signal.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/input/Finger.h"
#include "engine/input/FingerListener.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/boot/tables/SkinInfoCfg.h"
#include "game/common/GoldInfo.h"
#include "game/level/LevelSeams.h"
#include "game/runner/Actor.h"
#include "game/runner/ActorFurManager.h"
#include "game/runner/RunnerMotion.h"

namespace game {

struct TrackTriggerRule;

class Player : public Actor, public LevelRunner {
  ENGINE_COMPONENT(Player, Actor)
 public:
  static constexpr int kGameNone = 0, kGameGaming = 2, kGameEnd = 3;
  /// Screen distances are measured on a screen this wide.
  static constexpr float kReferenceWidth = RunnerMotion::kReferenceWidth;
  /// Seconds the runner waits at a bed with no action chooser before it dances.
  static constexpr float kBedChoiceWait = 3;

  // Authored.
  float touchSensitivity = 0.005f;
  float rotateAngleY = 30;
  float onLiftSpeedScale = 1.3f;
  float onSlidingPlateSpeedScale = 1;
  bool isMan = true;
  int moveOperateType = 0;
  float joystickRidius = 100;
  engine::Ref<engine::VirtualCamera> virtualCamera;
  engine::Ref<engine::GameObject> starEffect;
  engine::Ref<engine::GameObject> smokeEffect;
  engine::Ref<engine::Transform> slidingPlate;
  engine::AssetRef<engine::PhysicMaterial> normalPhysicMaterial;
  int scoreInit = 20;
  float furPerBase = 45;
  /// Fur units each pickup, gate and finale actor moves.
  int pasteFurPer = 1;
  int razorFurPer = 2;
  int heapFurPer = 2;
  int shoppingCartFurPer = 7;
  int doorFurPer = 7;
  int tapeFurPer = 5;
  int changeRoomFurPer = 5;
  int npcFurPer = 5;
  int foamDoorFurPer = 5;
  /// Fur-score thresholds of the fur levels, tested in order (the run style follows them).
  std::vector<float> barColorsToConditions = {40, 30, 20, 10};
  /// Bar colours of the five fur levels, smoothest first.
  std::vector<engine::Color> barColors = {{0.36f, 0.85f, 1.0f, 1},
                                          {0.3f, 0.9f, 0.45f, 1},
                                          {1.0f, 0.85f, 0.2f, 1},
                                          {1.0f, 0.55f, 0.15f, 1},
                                          {0.55f, 0.3f, 0.15f, 1}};
  /// Score each reward door needs; door n (1..4) reads entry 4 - n.
  std::vector<float> openRewardDoorConditions = {30, 25, 20, 10};
  /// Coin layout of a picked coin's flight.
  std::vector<GoldInfo> goldCfg = {{0.6f, {0, 0}}};
  /// Effects by id (0, 1: finale NPCs; 2, 3: the changing room).
  std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;

  // Found or kept.
  engine::Ref<engine::Transform> modelTf;
  engine::Ref<engine::Transform> fbxTf;
  engine::Ref<ActorFurManager> furManager;
  engine::Ref<engine::CapsuleCollider> capsuleCollider;
  RunnerLevel level;
  int trackedFinger = -1;
  bool isOnLift = false;
  bool isSheildTouch = false;
  bool isRoll = false;
  float rotateY = 0;
  float rotateYOld = 0;
  float screenDelta = 0;
  float joystickSpeedScale = 0;
  engine::Vec3 cameraFollowOffsetNormal{0};
  engine::Vec3 cameraFollowOffsetDownhill{0};
  engine::Vec3 cameraFollowOffsetTo{0};
  engine::Vec3 targetPos{0};
  float changeDirMoveSpeed = 0;
  float changeDirAngleSpeed = 0;
  engine::Vec3 diePos{0};
  engine::AssetRef<engine::PhysicMaterial> zeroPhysicMaterial;
  std::optional<Table::SkinInfoCfg> skinInfo;
  bool isRotating = false;
  int score = 20;
  /// The fur bar over the head (a filled image; its parent holds a text label), from the controller.
  engine::Ref<engine::Image> bar;
  /// Colour the bar was last tinted to; black until the first tint since creation.
  engine::Color toBarColor{0, 0, 0, 1};
  /// The finale set found at the bed, if any (a component implementing FinaleEnding).
  engine::Ref<engine::Component> ending;
  engine::Vec3 bedSitdownPosition{0};
  /// The run-style blend last chosen by the fur level.
  float curRunBlend = 0.2f;
  std::vector<engine::Ref<engine::AudioSource>> audios;

  /// The runner of the current world, or null.
  static Player* ins();
  /// `world`'s runner, or null.
  static Player* ins(engine::World& world);
  State GetState() const { return m_state; }

  bool IsSheildTouch() const { return isSheildTouch; }
  void SetSheildTouch(bool on) { isSheildTouch = on; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;

  void SetState(State state) override;
  void OnAnimationEventListener(const std::string& eventName) override;
  /// Shows the character model of `info` (a direct child of "model"); its fur follows the score on
  /// the next frame. Nothing when that model is already shown.
  void SetSkin(const Table::SkinInfoCfg& info) override;
  void UpdateFurMaterial() override {
    if (furManager) furManager->UpdateMat();
  }
  /// Stops in place until the next touch resumes running.
  void Stand();
  /// The capsule's material: with friction (skin room) or without.
  void SetFriction(bool isFriction) override;
  /// Shows or hides the board under the feet.
  void SetSlidingPlateVisible(bool isVisible);
  /// A 360-degree spin of the model root in 0.4 s (ignored while one is playing).
  void PlayRotateAction();
  /// Resets the runner for a new attempt: pose, state, shield, effects, velocity, score and fur, turn,
  /// pending calls, the sliding plate and the camera offset.
  void ReInit() override;
  /// Puts the model root back to its rest pose.
  void ResetModelTf();
  /// Ground under the runner's middle or either side; `isDownhill` when the ground hit is "Downhill".
  bool IsOnGround(bool& isDownhill) const;
  bool IsOnGround() const;
  /// The audio source of `sound` in `audios`, or null when the runner has none.
  engine::AudioSource* Audio(RunnerSound sound) const;
  /// Plays `sound` unless its source is missing or already playing.
  void PlaySound(RunnerSound sound) override;
  /// Plays `sound` in the runner's voice (Voiced: the man's is 3 ids on up to 6, else 1 on).
  void PlaySexSound(RunnerSound sound);
  /// Shows and plays `particleSystems`[id] with its children; unknown ids are skipped.
  void PlayParticleEffect(int id);

  /// Score = max(0, score).
  void SetScore(int value);
  /// Applies a fur change to the score (positive = grown) and shows it as a floating tip.
  void ShowTips(int furCount);
  /// Units of `addCount` that really grow: a runner cleaner than bare first uses up the surplus.
  int GetAddRealFurCount(int addCount) const;
  /// Grows whole fur units on the body; the score is the caller's (ShowTips).
  void AddFur(int furCount, bool isPlayEffect);
  /// Fur level of `value`: 4 (smoothest) .. 0, by `barColorsToConditions`.
  int FurLevel(int value) const;
  /// The bar over the head: fill, fur level, label, position and colour.
  void UpdateBar();
  /// The finale action chosen at the bed: 1 dance, 2 kiss, 3 photo.
  void SelctToPlayAction(int id);
  /// The number of a reward door from its name's fifth character on (1..4), or 0 if it has none.
  static int RewardDoorNumber(const std::string& name);
  /// The ending set found at the bed, or null.
  FinaleEnding* Ending() const;

  // The level flow's view of the runner.
  engine::Transform& RunnerTransform() override { return transform(); }
  bool IsWin() const override { return m_state == State::Win; }
  bool IsDead() const override { return m_state == State::Dead; }
  /// Takes the follow rig; the camera itself is the rig's output.
  void SetCamera(engine::Camera* camera, engine::VirtualCamera* followCamera) override;
  float GetFurPer() const override;
  /// Takes the level flow's hooks, and the fur bar they hand out (unless one is authored).
  void SetLevel(RunnerLevel hooks) override;
  engine::Vec3 DiePosition() override { return diePos; }
  void SetBodyKinematic(bool on) override;
  int FurPerBase() const override { return static_cast<int>(std::lround(furPerBase)); }
  void SetMoveOperateType(int type) override { moveOperateType = type; }
  void StandIdle() override { SetState(State::Idle); }

  // Finger events (connected to the world's finger input while enabled).
  void OnFingerDown(const engine::Finger& finger);
  void OnFingerUpdate(const engine::Finger& finger);
  void OnFingerUp(const engine::Finger& finger);

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("touchSensitivity", &Player::touchSensitivity);
    f.Add("rotateAngleY", &Player::rotateAngleY);
    f.Add("onLiftSpeedScale", &Player::onLiftSpeedScale);
    f.Add("isMan", &Player::isMan);
    f.Add("moveOperateType", &Player::moveOperateType);
    f.Add("joystickRidius", &Player::joystickRidius);
    f.Add("virtualCamera", &Player::virtualCamera);
    f.Add("starEffect", &Player::starEffect);
    f.Add("smokeEffect", &Player::smokeEffect);
    f.Add("slidingPlate", &Player::slidingPlate);
    f.Add("normalPhysicMaterial", &Player::normalPhysicMaterial);
    f.Add("scoreInit", &Player::scoreInit);
    f.Add("furPerBase", &Player::furPerBase);
    f.Add("barColorsToConditions", &Player::barColorsToConditions);
    f.Add("barColors", &Player::barColors);
    f.Add("openRewardDoorConditions", &Player::openRewardDoorConditions);
    f.Add("particleSystems", &Player::particleSystems);
    f.Add("pasteFurPer", &Player::pasteFurPer);
    f.Add("razorFurPer", &Player::razorFurPer);
    f.Add("heapFurPer", &Player::heapFurPer);
    f.Add("shoppingCartFurPer", &Player::shoppingCartFurPer);
    f.Add("doorFurPer", &Player::doorFurPer);
    f.Add("tapeFurPer", &Player::tapeFurPer);
    f.Add("changeRoomFurPer", &Player::changeRoomFurPer);
    f.Add("npcFurPer", &Player::npcFurPer);
    f.Add("foamDoorFurPer", &Player::foamDoorFurPer);
  }

 private:
  /// Lands on `ground` after a jump or a glide: "land" now, running 0.3 s later.
  void LandOn(const engine::GameObject& ground, bool fromGlideOnly);
  bool landingPending_ = false;
  int GameState() const { return level.gameState ? level.gameState() : kGameNone; }
  bool CanSteer() const;
  void StepVelocity(const engine::Vec3& lateral, bool onGround, bool downhill, float dt);
  void StepCornerTurn(const engine::Vec3& lateral, float dt);
  void UpdateRunAnimation();
  /// A corner marker: starts the quarter turn about its parent.
  void EnterCornerPoint(engine::Collider& point);
  /// The contact rules by tag; true when one applied.
  bool EnterTrackTrigger(engine::Collider& other, const std::string& tag);
  bool EnterPickup(engine::GameObject& pickup, const TrackTriggerRule& rule);
  /// Plays `sound` from its start, even when it is playing already.
  void PlaySoundFromStart(RunnerSound sound);
  void EnterSpring();
  void EnterDoorway(engine::GameObject& doorway);
  void EnterDollar(engine::GameObject& coin);
  void StartTapeRoll(engine::Collider& tapeCollider);
  void EndTapeRoll();
  void PushOutOfObstacle(engine::Collider& obstacle);
  void EnterRewardDoor(engine::GameObject& door);
  void EnterFinish();
  void EnterBed(engine::GameObject& bed);
  void ArriveForAction(int id);
  void PlayPhoto(FinaleEnding& end);
  void SetAnimatorTrigger(const std::string& name);
  void SetAnimatorFloat(const std::string& name, float value);
  /// A copy of the bar's label that grows and fades above it when the fur level changes colour.
  void FlyLabelCopy(engine::Text& label, const engine::Color& colour);
  /// Shows or hides the bar's holder (the bar's parent).
  void SetBarVisible(bool visible);
  engine::Vec3 Velocity() const;
  void SetVelocity(const engine::Vec3& v);

  engine::FingerListener fingers_;
  bool finaleChosen_ = false;  // an action was picked at the last bed
  bool atBed_ = false;         // this attempt has reached its bed
};

}  // namespace game
