#pragma once
// The bed stage: the partner at the bed (a girl for a male skin, a boy otherwise) and the dancers
// around it, each set to its own dance and pose; the runner's finale actions play through it.
#include <any>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "game/level/LevelSeams.h"

namespace game {

class Ending : public engine::Component, public FinaleEnding {
  ENGINE_COMPONENT(Ending, engine::Component)
 public:
  /// Element 0 of each is the partner at the bed; girl 2 and boy 1 turn to the runner for the photo.
  std::vector<engine::Ref<engine::Animator>> girlAnimators;
  std::vector<engine::Ref<engine::Animator>> boyAnimators;
  std::vector<float> girlDanceTypes{0, 1, 2};
  std::vector<float> boyDanceTypes{0, 1, 2, 3};
  std::vector<float> girlPoseTypes{0, 1, 2, 3};
  std::vector<float> boyPoseTypes{0, 1, 2};
  int girlDanceIndex = 0, boyDanceIndex = 0, girlPoseIndex = 0, boyPoseIndex = 0;
  engine::Ref<engine::Transform> playerStandPosePositionTf;

  /// Shows the partner of the other sex and sets it idle.
  void UpdatePose();
  void PlayPoseDanceAnimation() override;
  void PlayPoseKissAnimation() override;
  /// The photo: two dancers turn to the runner's photo spot, then everyone poses.
  void PlayPoseAnimation() override;
  engine::Transform* PlayerStandPosePosition() override { return playerStandPosePositionTf.get(); }
  /// The partner for the selected skin, or null.
  engine::Animator* Partner() const;

  void Start() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("girlAnimators", &Ending::girlAnimators);
    f.Add("boyAnimators", &Ending::boyAnimators);
    f.Add("girlDanceTypes", &Ending::girlDanceTypes);
    f.Add("boyDanceTypes", &Ending::boyDanceTypes);
    f.Add("girlPoseTypes", &Ending::girlPoseTypes);
    f.Add("boyPoseTypes", &Ending::boyPoseTypes);
    f.Add("playerStandPosePositionTf", &Ending::playerStandPosePositionTf);
    f.Message("UpdatePose", &Ending::OnUpdatePose);
  }

 private:
  void OnUpdatePose(const std::any&) { UpdatePose(); }
};

}  // namespace game
