#pragma once
// The demo scene's runner: moves forward along +Z by itself, slides sideways with the finger's drag,
// and starts again from the beginning of the track when it reaches its end.
#include "engine/assets/AssetRef.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"

namespace demo {

class DemoRunner : public engine::Component {
  ENGINE_COMPONENT(DemoRunner, engine::Component)
 public:
  float speed = 8.0f;
  /// Sideways units per screen width of drag.
  float steerPerScreen = 6.0f;
  float halfWidth = 2.0f;
  float trackLength = 200.0f;
  engine::Ref<engine::VirtualCamera> followCamera;

  void Start() override;
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("speed", &DemoRunner::speed);
    f.Add("steerPerScreen", &DemoRunner::steerPerScreen);
    f.Add("halfWidth", &DemoRunner::halfWidth);
    f.Add("trackLength", &DemoRunner::trackLength);
    f.Add("followCamera", &DemoRunner::followCamera);
  }

 private:
  float pendingSteer_ = 0;
  float startZ_ = 0;
  float phase_ = 0;
};

}  // namespace demo
