#pragma once
// The hand run's shaver: moves up by itself once started, pressed onto the skin or lifted as the finger
// goes, knocked back by a wristband it meets pressed, and stopped at the finish.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

namespace game {

class Wristband;

class HandPlayer : public engine::Component {
  ENGINE_COMPONENT(HandPlayer, engine::Component)
 public:
  /// Tenths of a unit per sixtieth of a second, upwards.
  float speed = 0.1f;
  engine::Vec3 pressScale{1};
  engine::Vec3 unPressScale{1};
  /// Buzzes while the shaver is pressed on the skin (optional).
  engine::Ref<engine::AudioSource> buzz;
  bool isStart = false;
  bool isPress = false;
  bool isEnd = false;
  bool isFall = false;

  /// Starts moving, pressed.
  void OnStart();
  void OnPress();
  void OnUnPress();

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("speed", &HandPlayer::speed);
    f.Add("pressScale", &HandPlayer::pressScale);
    f.Add("unPressScale", &HandPlayer::unPressScale);
    f.Add("buzz", &HandPlayer::buzz);
  }

 private:
  /// Knocked back below the wristband `wall`, paused until the move is done.
  void KnockBack(Wristband& band, const engine::Transform& wall);
  void Finish();
  void SetBuzzing(bool on);
};

}  // namespace game
