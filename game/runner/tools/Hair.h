#pragma once
// A swaying hair strand of the run scene: the blade ("Razor") cuts it; its tip flies off.
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

class Hair : public engine::Component {
  ENGINE_COMPONENT(Hair, engine::Component)
 public:
  /// The strand's tip, the piece that flies off.
  engine::Ref<engine::Transform> topHair;
  /// Material of the cut stump.
  engine::AssetRef<engine::Material> material;
  /// Played where the strand is cut.
  engine::Ref<engine::ParticleSystem> effect;
  /// The renderer that takes the cut material.
  engine::Ref<engine::Renderer> changeMesh;
  engine::Ref<engine::CapsuleCollider> capsuleCollider;
  engine::Ref<engine::Animator> animator;

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;

  /// Cuts the strand (once): the stump stays, the tip flies off and the run scene is credited one.
  void Cut();
  bool IsCut() const { return cut_; }

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("topHair", &Hair::topHair);
    f.Add("material", &Hair::material);
    f.Add("effect", &Hair::effect);
    f.Add("changeMesh", &Hair::changeMesh);
  }

 private:
  void LaunchTip();
  bool cut_ = false;
};

}  // namespace game
