#pragma once
// Marks a thing on the track the runner is pushed out of (the runner's contacts do the pushing).
#include "engine/assets/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace game {

class Obstacle : public engine::Component {
  ENGINE_COMPONENT(Obstacle, engine::Component)
 public:
  engine::AssetRef<engine::Material> sliceMaterial;
  /// Local z when it started.
  float zOld = 0;

  void Start() override;
  /// Hides the obstacle's object.
  virtual void Hide();
  /// Shows the obstacle's object again.
  virtual void Appear();

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("sliceMaterial", &Obstacle::sliceMaterial);
  }
};

}  // namespace game
