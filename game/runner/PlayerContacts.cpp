// What the runner does when it touches a trigger on the track, by the trigger's tag.
#include <cmath>

#include "engine/physics/Collider.h"
#include "game/runner/Player.h"

namespace game {

void Player::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  if (other->gameObject().CompareTag("Point")) EnterCornerPoint(*other);
}

void Player::EnterCornerPoint(engine::Collider& point) {
  engine::Transform& marker = point.transform();
  // Already facing the way out, or still turning: the marker means nothing now.
  if (engine::math::Angle(marker.forward(), transform().forward()) < 10) return;
  if (targetPos != engine::Vec3(0)) return;
  engine::Transform* pivot = marker.parent();
  if (!pivot) return;
  targetPos = pivot->position();
  changeDirAngleSpeed = marker.InverseTransformPoint(transform().position()).x < 0 ? -2.0f : 2.0f;
  changeDirMoveSpeed = (changeDirAngleSpeed < 0 ? -1.0f : 1.0f) * 90;
  point.SetEnabled(false);
}

}  // namespace game
