#pragma once
// The vacuum mode's runner: the main runner reduced to running, drag steering, corners, gliding and a
// few track contacts, carrying a cleaner whose mouth ("endPoint") sucks in the fur of the NPCs it
// touches. It has no fur of its own, no bar and no score.
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/input/Finger.h"
#include "engine/input/FingerListener.h"
#include "game/common/GoldInfo.h"
#include "game/runner/Actor.h"

namespace game {

class VCPlayer : public Actor {
  ENGINE_COMPONENT(VCPlayer, Actor)
 public:
  /// The runner of the current world's vacuum scene, or null.
  static VCPlayer* ins();
  static VCPlayer* ins(engine::World& world);

  // Authored (or set by the controller).
  engine::Ref<engine::VirtualCamera> virtualCamera;
  float touchSensitivity = 0.005f;
  float onLiftSpeedScale = 1.3f;
  /// How far ahead (along z) the NPCs show themselves.
  float lookRange = 20;
  std::vector<GoldInfo> goldCfg = {{0.6f, {0, 0}}};

  // Found or kept.
  int trackedFinger = -1;
  engine::Ref<engine::Transform> modelTf;
  engine::Ref<engine::Transform> endPosTf;
  bool isOnLift = false;
  bool isSheildTouch = false;
  float screenDelta = 0;
  engine::Vec3 targetPos{0};
  float changeDirMoveSpeed = 0;
  float changeDirAngleSpeed = 0;
  /// Sound 0 is the suction.
  std::vector<engine::Ref<engine::AudioSource>> audios;

  bool IsSheildTouch() const { return isSheildTouch; }
  void SetSheildTouch(bool on) { isSheildTouch = on; }

  void SetState(State state) override;
  void OnAnimationEventListener(const std::string& eventName) override;
  /// Ground under the runner's middle or either side; `isDownhill` when it is "Downhill".
  bool IsOnGround(bool& isDownhill) const;
  bool IsOnGround() const;
  /// Flies one fur piece into the cleaner's mouth, speeding up from 5 to 8 units/s, and destroys it there.
  void FurAction(engine::Transform* fur);
  /// Plays audio source `id` unless it is missing or already playing.
  void PlaySound(int id);

  void OnFingerDown(const engine::Finger& finger);
  void OnFingerUpdate(const engine::Finger& finger);
  void OnFingerUp(const engine::Finger& finger);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnCollisionStay(const engine::Collision& collision) override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("virtualCamera", &VCPlayer::virtualCamera);
    f.Add("touchSensitivity", &VCPlayer::touchSensitivity);
    f.Add("onLiftSpeedScale", &VCPlayer::onLiftSpeedScale);
    f.Add("lookRange", &VCPlayer::lookRange);
  }

 private:
  /// Whether the mode's controller is in `state`'s number (Gaming 2, End 3...).
  bool ControllerIs(int state) const;
  bool CanSteer() const;
  void StepVelocity(const engine::Vec3& lateral);
  void EnterDollar(engine::GameObject& coin);
  void LandOn(const engine::GameObject& ground, bool fromGlideOnly);
  engine::Routine FlyIn(engine::Ref<engine::Transform> fur);
  engine::Vec3 Velocity() const;
  void SetVelocity(const engine::Vec3& v);

  engine::FingerListener fingers_;
  bool landingPending_ = false;
};

}  // namespace game
