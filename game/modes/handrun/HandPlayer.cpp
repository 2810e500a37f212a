#include "game/modes/handrun/HandPlayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/common/ComponentExtensions.h"
#include "game/modes/handrun/HandAcne.h"
#include "game/modes/handrun/HandRunGame.h"
#include "game/modes/handrun/Wristband.h"

namespace game {

ENGINE_DEFINE_COMPONENT(HandPlayer)

void HandPlayer::Start() { transform().SetLocalScale(unPressScale); }

void HandPlayer::Update() {
  if (!isStart || isEnd) return;
  engine::Vec3 p = transform().localPosition();
  p.y += speed / 10 * engine::Time::deltaTime() * 60;
  transform().SetLocalPosition(p);
}

void HandPlayer::OnStart() {
  isStart = true;
  OnPress();
}

void HandPlayer::OnPress() {
  if (isEnd) return;
  isPress = true;
  transform().SetLocalScale(pressScale);
  SetBuzzing(true);
}

void HandPlayer::OnUnPress() {
  if (isEnd) return;
  isPress = false;
  transform().SetLocalScale(unPressScale);
  SetBuzzing(false);
}

void HandPlayer::SetBuzzing(bool on) {
  if (!buzz) return;
  if (!on) {
    buzz->Stop();
  } else if (!buzz->isPlaying()) {
    buzz->Play();
  }
}

void HandPlayer::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::GameObject& hit = other->gameObject();
  if (hit.CompareTag("Wall") && isPress && !isFall) {
    if (Wristband* band = hit.GetComponentInParent<Wristband>()) KnockBack(*band, hit.transform());
  }
  if (hit.CompareTag("Finish")) Finish();
  if (hit.CompareTag("Obstacle") && isPress) {
    other->SetEnabled(false);
    if (HandAcne* spot = hit.GetComponentInParent<HandAcne>()) spot->OnHit();
  }
}

void HandPlayer::KnockBack(Wristband& band, const engine::Transform& wall) {
  isStart = false;
  isFall = true;
  band.OnHit();
  engine::tween::NewSequence(this)
      .Append(engine::tween::LocalMoveY(transform(), wall.position().y - band.distance, band.time)
                  .SetEase(engine::Ease::OutCubic))
      .AppendCallback([this] {
        isStart = true;
        isFall = false;
      });
}

void HandPlayer::Finish() {
  // A second finish trigger would open the settlement twice.
  if (isEnd) return;
  isStart = false;
  isEnd = true;
  transform().SetLocalScale(unPressScale);
  SetBuzzing(false);
  ComponentExtensions::Delay(*this, 0.5f, [this] {
    if (HandRunGame* game = HandRunGame::ins(gameObject().world())) game->OnEnd();
  });
}

}  // namespace game
