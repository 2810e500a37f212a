/*
 * Opens the two leaves when the player's collider enters, asks for an interstitial once the right
 * leaf has finished turning (at once if there is no right leaf), and makes the runner stand only
 * if that request returns true.
 */
#include "game/results/AdFlag.h"

#include "engine/core/TypeOf.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "game/profile/UserModel.h"
#include "game/runner/Player.h"
#include "game/services/GameAd.h"

namespace game {

ENGINE_DEFINE_COMPONENT(AdFlag)

namespace {

Player* RunnerOf(engine::Collider& other) {
  if (auto* p = other.gameObject().GetComponentInParent<Player>()) return p;
  return other.gameObject().world().FindObjectOfType<Player>();
}

}  // namespace

void AdFlag::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject().CompareTag("Player")) return;
  // Switched off at the first touch, so further player colliders don't ask for a second ad.
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
  using engine::RotateMode;
  if (flagTfLeft) engine::tween::LocalRotate(*flagTfLeft, {0, -90, 0}, 0.1f, RotateMode::LocalAxisAdd);
  engine::Ref<AdFlag> self(this);
  if (flagTfRight) {
    engine::tween::LocalRotate(*flagTfRight, {0, -90, 0}, 0.1f, RotateMode::LocalAxisAdd).OnComplete([self] {
      if (self) self->AskForInterstitial();
    });
  } else {
    AskForInterstitial();
  }
  if (Player* runner = RunnerOf(*other)) runner->PlaySound(RunnerSound::AdFlag);
}

void AdFlag::AskForInterstitial() {
  GameAd* ad = GameAd::Instance(gameObject().world());
  // The ad service gets the level number counted from 1: level id 4 is passed as 5.
  if (!ad || !ad->OnShowInterstitialAd(UserModel::Instance(gameObject().world()).LevelId() + 1)) return;
  if (Player* runner = gameObject().world().FindObjectOfType<Player>()) runner->Stand();
}

}  // namespace game
