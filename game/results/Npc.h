#pragma once
// A finale NPC on the track: it stands, patrols back and forth or walks a circle, always of the sex
// opposite to the selected skin, and trades fur with the runner once when touched: a giver hands
// its fur over, a taker (starting bald) takes some of the runner's.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Sequence.h"
#include "game/level/LevelSeams.h"

namespace game {

class ActorFurManager;

class Npc : public engine::Component, public FinaleNpc {
  ENGINE_COMPONENT(Npc, engine::Component)
 public:
  float speed = 5;
  /// Patrol length along the forward axis; the circle's radius once `aroundTf` is set.
  float distance = 0;
  /// True: takes fur from the runner; false: gives its own.
  bool isRemoveFur = false;
  engine::Ref<engine::Collider> m_collider;
  engine::Ref<engine::Animator> m_animator;
  engine::Sequence m_sequence;
  bool isMan = true;
  engine::Ref<engine::Transform> m_modleTf;
  engine::Ref<ActorFurManager> m_actorFurManager;
  /// Model templates (prefab roots).
  engine::Ref<engine::GameObject> femaleModel;
  engine::Ref<engine::GameObject> maleModel;
  /// When set, the NPC walks a circle around this point.
  engine::Ref<engine::Transform> aroundTf;
  engine::Vec3 center{0};
  engine::Ref<engine::Transform> tempAroundTf;
  /// The pivot "node" between the NPC and its model; the patrol's half turns rotate it.
  engine::Ref<engine::Transform> nodeTf;

  /// Shows the male ("nan") or female ("nv") model, reusing one made before.
  void SetSex(bool isManValue, bool isForce) override;

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnDestroy() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("speed", &Npc::speed);
    f.Add("distance", &Npc::distance);
    f.Add("isRemoveFur", &Npc::isRemoveFur);
    f.Add("femaleModel", &Npc::femaleModel);
    f.Add("maleModel", &Npc::maleModel);
    f.Add("aroundTf", &Npc::aroundTf);
  }

 private:
  void StartPatrol();
  engine::Transform* MakeModel(bool male);
  void FireTrigger(const char* trigger);
  /// The opposite of the selected skin's sex.
  static bool SexForSelectedSkin();
};

}  // namespace game
