#pragma once
// A wax strip on the track: the runner is rolled through it while wax strips cover the body piece by
// piece, runs on, and then the strips are torn off: they fall to the track and fur units come off one
// by one. The strips are the runner model's "la1", "la2"...; the torn sheet is "Wax/" + model name.
#include <vector>

#include "engine/core/World.h"

namespace game {

class Player;

class Wax : public engine::Component {
  ENGINE_COMPONENT(Wax, engine::Component)
 public:
  /// Units removed after the strips are torn off.
  int furCount = 7;
  /// Where the runner is placed for the roll.
  engine::Ref<engine::Transform> startRollPosTf;
  bool isUpdate = false;
  /// Strips are being laid on.
  bool isRoll = false;
  /// Strips are falling off.
  bool isFall = false;
  /// The last strip (the back piece).
  engine::Ref<engine::Transform> backWax;
  /// The strips "la" + 1, 2... in number order.
  std::vector<engine::Ref<engine::Transform>> waxList;
  float detla = 0;
  int idx = 0;
  int addNum = 0;
  int fallIdx = 0;
  /// Strips already dropped.
  std::vector<int> randomList;
  /// Each strip's pose before falling.
  std::vector<engine::Ref<engine::Transform>> parentList;
  std::vector<engine::Vec3> posList;
  std::vector<engine::Quat> angleList;
  std::vector<engine::Vec3> scaleList;
  /// The torn-off sheet.
  engine::Ref<engine::GameObject> wax;

  static constexpr float kLayStep = 0.17f;
  static constexpr float kFallStep = 0.03f;
  static constexpr int kStripsPerStep = 6;

  void Update() override;
  void OnDestroy() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  /// Puts every strip back on the body, hidden, and drops the sheet.
  void ResetWax();

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("furCount", &Wax::furCount);
    f.Add("startRollPosTf", &Wax::startRollPosTf);
  }

 private:
  bool FindStrips(Player& player);
  void LayOn(Player& player);
  void StepLaying();
  void StepFalling();
  void TearOff();
  void RemoveOneUnit();
  void ShowStrips(int from, int count);

  engine::Ref<Player> runner_;
  bool reported_ = false;
};

}  // namespace game
