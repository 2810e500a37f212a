/*
 * Answers the shaver's hit with feedback alone: a pulse, a sound and a bulge. The knock-back's
 * distance and time are held as data and not read here.
 */
#include "game/modes/handrun/Wristband.h"

#include "engine/core/TypeOf.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/services/GameHaptics.h"

namespace game {

ENGINE_DEFINE_COMPONENT(Wristband)

void Wristband::OnHit() {
  GameHaptics::MediumImpact();
  if (audioSource) audioSource->Play();
  // Shows the player what threw the shaver back.
  const engine::Vec3 rest = transform().localScale();
  // The bulge peaks after 0.08 s and settles by 0.33 s.
  engine::tween::NewSequence(this)
      .Append(engine::tween::Scale(transform(), rest * 1.12f, 0.08f).SetEase(engine::Ease::OutQuad))
      .Append(engine::tween::Scale(transform(), rest, 0.25f).SetEase(engine::Ease::OutBack));
}

}  // namespace game
