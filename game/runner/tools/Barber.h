#pragma once
// The barber: the runner keeps running while five razors appear one after another on its arms, back
// and legs, and a fixed number of fur units comes off over `time` seconds.
#include <array>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/Sequence.h"

namespace game {

class Player;

class Barber : public engine::Component {
  ENGINE_COMPONENT(Barber, engine::Component)
 public:
  static constexpr int kRazors = 5;

  /// Seconds over which the fur comes off.
  float time = 1;
  /// Units removed; 0 = the runner's `foamDoorFurPer` at the first contact.
  int changeFurCount = 0;
  /// The razor template (with a particle system).
  engine::Ref<engine::GameObject> barber;
  int total = 0;
  float detla = 0;
  bool isUpdate = false;
  engine::Sequence seq;
  /// The razor copies, by anchor.
  std::vector<engine::Ref<engine::Transform>> barberList;
  /// Particle systems detached from finished razors.
  std::vector<engine::Ref<engine::Transform>> particleList;
  /// Anchor poses per sex (local position, local rotation in degrees) and the anchors' bones.
  std::vector<engine::Vec3> posManList, angleManList, posWomanList, angleWomanList;
  std::vector<std::string> parentList;

  Barber();
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider* other) override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("time", &Barber::time);
    f.Add("changeFurCount", &Barber::changeFurCount);
    f.Add("barber", &Barber::barber);
    f.Add("posManList", &Barber::posManList);
    f.Add("angleManList", &Barber::angleManList);
    f.Add("posWomanList", &Barber::posWomanList);
    f.Add("angleWomanList", &Barber::angleWomanList);
    f.Add("parentList", &Barber::parentList);
  }

 private:
  /// The anchor "barber" + (i + 1) in the runner's model, created at its bone when missing.
  engine::Transform* Anchor(Player& player, int i);
  void MakeRazors(Player& player);
  void PlayRazors();
  /// Removes `units` (when there is fur) and credits them all.
  void TakeUnits(int units);
  void Finish();
  void DestroyRazors();

  engine::Ref<Player> runner_;
  bool inert_ = false;
};

}  // namespace game
