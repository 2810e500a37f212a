/*
 * Directs the models on the ending stage through animator triggers. Start hands out dance and pose
 * types and shows the partner, the first girl or first boy depending on the selected skin. The
 * idle, dance and kiss triggers go to that partner alone, while the pose trigger goes to every
 * model in both lists.
 */
#include "game/results/Ending.h"

#include "engine/core/TypeOf.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/results/BedNpc.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Ending)

namespace {

float Pick(const std::vector<float>& values, std::size_t k) {
  // A short list is reused in turn: with two values, index 3 gets values[1]. An empty list gives 0
  // and avoids a modulo by zero.
  return values.empty() ? 0 : values[k % values.size()];
}

// The stage's models may share a controller without every dance parameter; those are skipped.
void SetFloat(engine::Animator& a, const char* name, float value) {
  if (a.HasParameter(name)) a.SetFloat(name, value);
}

void Fire(engine::Animator* a, const char* name) {
  if (a && a->HasParameter(name)) a->SetTrigger(name);
}

engine::Animator* At(const std::vector<engine::Ref<engine::Animator>>& list, std::size_t i) {
  return i < list.size() ? list[i].get() : nullptr;
}

}  // namespace

void Ending::Start() {
  for (std::size_t k = 0; k < girlAnimators.size(); ++k) {
    if (engine::Animator* a = girlAnimators[k].get()) {
      SetFloat(*a, "danceType", Pick(girlDanceTypes, k));
      SetFloat(*a, "poseType", Pick(girlPoseTypes, k));
    }
  }
  for (std::size_t k = 0; k < boyAnimators.size(); ++k) {
    if (engine::Animator* a = boyAnimators[k].get()) {
      SetFloat(*a, "danceType", Pick(boyDanceTypes, k));
      SetFloat(*a, "poseType", Pick(boyPoseTypes, k));
    }
  }
  UpdatePose();
}

engine::Animator* Ending::Partner() const {
  return SelectedSkinIsMan(gameObject().world()) ? At(girlAnimators, 0) : At(boyAnimators, 0);
}

void Ending::UpdatePose() {
  bool man = SelectedSkinIsMan(gameObject().world());
  if (engine::Animator* boy = At(boyAnimators, 0)) boy->gameObject().SetActive(!man);
  if (engine::Animator* girl = At(girlAnimators, 0)) girl->gameObject().SetActive(man);
  Fire(Partner(), "idle");
}

void Ending::PlayPoseDanceAnimation() { Fire(Partner(), "dance"); }

void Ending::PlayPoseKissAnimation() { Fire(Partner(), "kiss"); }

void Ending::PlayPoseAnimation() {
  if (playerStandPosePositionTf) {
    engine::Vec3 spot = playerStandPosePositionTf->position();
    // Only the third girl and the second boy turn toward the spot; At gives null when a list is
    // shorter, and that model is skipped.
    for (engine::Animator* a : {At(girlAnimators, 2), At(boyAnimators, 1)}) {
      if (a) engine::tween::LookAt(a->transform(), spot, 0.5f);
    }
  }
  // The wait equals the 0.5 s turn, so the poses start as it ends; it also runs when there is no
  // spot to turn to.
  engine::tween::NewSequence(this).AppendInterval(0.5f).AppendCallback([this] {
    for (const auto& list : {&girlAnimators, &boyAnimators}) {
      for (const auto& a : *list) {
        Fire(a.get(), "pose");
      }
    }
  });
}

}  // namespace game
