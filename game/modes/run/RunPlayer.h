#pragma once
// The run scene's character: it runs straight ahead from the first touch, a sideways drag steers it
// (and leans its model), gates tagged "RewardDoor" resize its blade, and the finish ends the run.
#include "engine/anim/Animator.h"
#include "engine/core/Signal.h"
#include "engine/core/World.h"
#include "engine/input/Finger.h"
#include "engine/input/FingerListener.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/runner/tools/Cutter.h"
#include "game/runner/tools/RunSceneSeams.h"

namespace game {

class RunPlayer : public engine::Component, public RunSceneRunner {
  ENGINE_COMPONENT(RunPlayer, engine::Component)
 public:
  /// Screen distances are measured on a screen this wide.
  static constexpr float kReferenceWidth = 720;

  // Authored.
  float speed = 1;
  float rotateAngleY = 30;
  engine::Ref<engine::Transform> model;
  float touchSensitivity = 0.005f;

  // Found on creation.
  engine::Ref<Cutter> cutter;
  engine::Ref<engine::Rigidbody> rig;
  engine::Ref<engine::Animator> animator;

  int trackedFinger = -1;
  float rotateY = 0;
  float rotateYOld = 0;
  bool isRun = false;
  bool isEnd = false;
  /// Sideways finger movement since the last physics step, in 720-wide screen units.
  float screenDelta = 0;

  bool HasFinished() const override { return isEnd; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider* other) override;

  void OnFingerDown(const engine::Finger& finger);
  void OnFingerUpdate(const engine::Finger& finger);
  void OnFingerUp(const engine::Finger& finger);

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("speed", &RunPlayer::speed);
    f.Add("rotateAngleY", &RunPlayer::rotateAngleY);
    f.Add("model", &RunPlayer::model);
    f.Add("touchSensitivity", &RunPlayer::touchSensitivity);
  }

 private:
  void CrossGate(engine::Collider& gate);
  void Finish();

  engine::FingerListener fingers_;
};

}  // namespace game
