#pragma once
// A changing room on the track: the runner walks in, waits, and comes out with fur removed or
// grown at random, then runs on (unless the gain filled its body).

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"

namespace game {

class Player;

class ChangingRoom : public engine::Component {
  ENGINE_COMPONENT(ChangingRoom, engine::Component)
 public:
  float removeFurProbability = 0.6f;
  /// Fur units moved; 0 takes the runner's changeRoomFurPer at the first visit.
  int changeFurCount = 0;
  float waitTime = 1;
  float toRoomTime = 0.4f;
  engine::Ref<engine::Animator> m_animator;

  void Awake() override;
  void OnTriggerEnter(engine::Collider* other) override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("removeFurProbability", &ChangingRoom::removeFurProbability);
    f.Add("changeFurCount", &ChangingRoom::changeFurCount);
    f.Add("waitTime", &ChangingRoom::waitTime);
    f.Add("toRoomTime", &ChangingRoom::toRoomTime);
    f.Add("m_animator", &ChangingRoom::m_animator);
  }

 private:
  void ChangeFur(Player& player);
};

}  // namespace game
