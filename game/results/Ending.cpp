#include "game/results/Ending.h"

#include "engine/core/TypeOf.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/results/BedNpc.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Ending)

namespace {

float Pick(const std::vector<float>& values, std::size_t k) {
  return values.empty() ? 0 : values[k % values.size()];
}

engine::Animator* At(const std::vector<engine::Ref<engine::Animator>>& list, std::size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

}  // namespace

void Ending::Start() {
  for (std::size_t k = 0; k < girlAnimators.size(); ++k) {
    if (engine::Animator* a = girlAnimators[k].get()) {
      a->SetFloat("danceType", Pick(girlDanceTypes, k));
      a->SetFloat("poseType", Pick(girlPoseTypes, k));
    }
  }
  for (std::size_t k = 0; k < boyAnimators.size(); ++k) {
    if (engine::Animator* a = boyAnimators[k].get()) {
      a->SetFloat("danceType", Pick(boyDanceTypes, k));
      a->SetFloat("poseType", Pick(boyPoseTypes, k));
    }
  }
  UpdatePose();
}

engine::Animator* Ending::Partner() const {
  return SelectedSkinIsMan() ? At(girlAnimators, 0) : At(boyAnimators, 0);
}

void Ending::UpdatePose() {
  bool man = SelectedSkinIsMan();
  if (engine::Animator* boy = At(boyAnimators, 0)) boy->gameObject().SetActive(!man);
  if (engine::Animator* girl = At(girlAnimators, 0)) girl->gameObject().SetActive(man);
  if (engine::Animator* partner = Partner()) partner->SetTrigger("idle");
}

void Ending::PlayPoseDanceAnimation() {
  if (engine::Animator* partner = Partner()) partner->SetTrigger("dance");
}

void Ending::PlayPoseKissAnimation() {
  if (engine::Animator* partner = Partner()) partner->SetTrigger("kiss");
}

void Ending::PlayPoseAnimation() {
  if (playerStandPosePositionTf) {
    engine::Vec3 spot = playerStandPosePositionTf->position();
    for (engine::Animator* a : {At(girlAnimators, 2), At(boyAnimators, 1)}) {
      if (a) engine::tween::LookAt(a->transform(), spot, 0.5f);
    }
  }
  engine::tween::NewSequence(this).AppendInterval(0.5f).AppendCallback([this] {
    for (const auto& list : {&girlAnimators, &boyAnimators}) {
      for (const auto& a : *list) {
        if (a) a->SetTrigger("pose");
      }
    }
  });
}

}  // namespace game
