#pragma once
// A spot on the limb: a pressed shaver bursts it once, with a splat and its sound.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

class HandAcne : public engine::Component {
  ENGINE_COMPONENT(HandAcne, engine::Component)
 public:
  /// The splat shown where a spot bursts.
  static constexpr const char* kBurstEffect = "Effects/YellowBloodSplatWide";

  /// The visible spot.
  engine::Ref<engine::Transform> acne;
  /// Plays the burst sound when enabled (authored disabled).
  engine::Ref<engine::AudioSource> audioSource;

  /// Bursts the spot: it disappears, its sound plays and the splat shows.
  void OnHit();
  bool IsBurst() const { return burst_; }

  void Awake() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("acne", &HandAcne::acne);
    f.Add("audioSource", &HandAcne::audioSource);
  }

 private:
  bool burst_ = false;
};

}  // namespace game
