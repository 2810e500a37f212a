#pragma once
// A big lint roller across the track: the runner is stopped under it, the roller rolls over the body
// for a second and lifts off the fur inside its rolling zones. It works once.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"

namespace game {

class Player;

class LintRoller : public engine::Component {
  ENGINE_COMPONENT(LintRoller, engine::Component)
 public:
  /// Every animator under the roller (found on creation).
  std::vector<engine::Ref<engine::Animator>> animators;
  /// The rolling zones: fur inside them is removed while the roller rolls.
  std::vector<engine::Ref<engine::BoxCollider>> boxColliders;
  /// Given to the zones' renderers once they are furry (optional).
  engine::AssetRef<engine::Material> furMat;
  /// Fur fraction removed so far.
  float removeFurPer = 0;
  /// Seconds the roller rolls over the runner.
  float rollTime = 1;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;

  /// Whether the first contact has been used.
  bool IsSpent() const { return spent_; }

  /// Whether the rolling zones are taking fur off now.
  bool IsRolling() const { return rolling_; }

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("boxColliders", &LintRoller::boxColliders);
    f.Add("furMat", &LintRoller::furMat);
    f.Add("rollTime", &LintRoller::rollTime);
  }

 private:
  void Roll(Player& player);
  void StartRolling();
  void EndRolling(Player& player);

  engine::Ref<Player> runner_;
  bool spent_ = false;  // it acts on the first contact only
  bool rolling_ = false;
  bool inert_ = false;
};

}  // namespace game
