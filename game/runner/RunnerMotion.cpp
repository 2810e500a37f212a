/*
 * Probes what lies under or beside a runner with short rays against the "Ground" layer, and moves
 * transforms directly for corner turns and obstacle contact. It keeps no state of its own:
 * CornerTurn works on references to the caller's pivot and speeds. Begin fills them in, and Step
 * must then run each physics step until it returns true.
 */
#include "game/runner/RunnerMotion.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace game {
namespace {

int GroundMask() { return engine::Layers::GetMask({"Ground"}); }

}  // namespace

// The floor of 1 prevents a division by zero. On a 1440-wide screen 100 pixels become 50.
float RunnerMotion::ToReference(float pixels) {
  return pixels * kReferenceWidth / static_cast<float>(std::max(1, engine::Screen::width()));
}

bool RunnerMotion::IsOnGround(const engine::Transform& runner, bool& isDownhill) {
  const engine::Vec3 down = -engine::math::kUp;
  const engine::Vec3 p = runner.position();
  const engine::Vec3 r = engine::math::Normalize(runner.right()) * 0.3f;
  // The middle is tried first and the first hit also decides isDownhill, so a side ray matters
  // only when the earlier ones miss. Starting 1 above, a 1.2 ray reaches 0.2 below the runner's
  // position.
  for (const engine::Vec3& from : {p, p + r, p - r}) {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(from + engine::math::kUp, down, &hit, 1.2f, GroundMask())) {
      isDownhill = hit.collider && hit.collider->gameObject().CompareTag("Downhill");
      return true;
    }
  }
  isDownhill = false;
  return false;
}

bool RunnerMotion::IsOnLift(const engine::Transform& runner) {
  engine::RaycastHit hit;
  return engine::Physics::Raycast(runner.position() + engine::math::kUp, -engine::math::kUp, &hit, 1.2f,
                                  GroundMask()) &&
         hit.collider && hit.collider->gameObject().CompareTag("Lift");
}

bool RunnerMotion::IsWallAtSide(const engine::Transform& runner, float d) {
  engine::Vec3 side = runner.right() * (d > 0 ? 1.0f : -1.0f);
  return engine::Physics::Raycast(runner.position() + engine::math::kUp * 0.1f, side, 0.31f, GroundMask());
}

bool RunnerMotion::CornerTurn::Begin(engine::Collider& point, const engine::Transform& runner) {
  engine::Transform& marker = point.transform();
  // Already facing the way out, or still turning: the marker means nothing now.
  if (engine::math::Angle(marker.forward(), runner.forward()) < 10) return false;
  if (targetPos != engine::Vec3(0)) return false;
  engine::Transform* pivot = marker.parent();
  if (!pivot) return false;
  targetPos = pivot->position();
  angleSpeed = marker.InverseTransformPoint(runner.position()).x < 0 ? -2.0f : 2.0f;
  // Must share its sign with angleSpeed, because Step rotates by the amount moveSpeed shrinks: -90
  // becomes -88 and the runner turns by -2.
  moveSpeed = (angleSpeed < 0 ? -1.0f : 1.0f) * 90;
  point.SetEnabled(false);
  return true;
}

bool RunnerMotion::CornerTurn::Step(engine::Transform& runner, const engine::Vec3& lateral, float dt) {
  const float old = moveSpeed;
  // MoveTowards stops at 0, so the steps add up to 90 degrees; at 2 degrees a step this takes 45
  // steps.
  moveSpeed = engine::math::MoveTowards(old, 0, std::abs(angleSpeed));
  runner.RotateAround(targetPos, engine::math::kUp, old - moveSpeed);
  const engine::Vec3 pos = runner.position();
  const engine::Vec3 p = pos + lateral * dt;
  const engine::Vec3 a = targetPos - pos, b = targetPos - p;
  if (glm::dot(lateral, lateral) > 0 && engine::math::Angle(a, b) < 10) {
    const float towards = engine::math::Angle(lateral, b);
    const float distance = glm::length(b);
    // Between 3 and 6.7 from the pivot steering passes both ways; outside that band only the
    // direction leading back into it does.
    if ((distance > 3 && towards < 90) || (distance < 6.7f && towards > 90)) runner.SetPosition(p);
  }
  if (moveSpeed != 0) return false;
  targetPos = engine::Vec3(0);
  return true;
}

void RunnerMotion::PushModelOut(engine::Transform& model, engine::Collider& body,
                                engine::Collider& obstacle) {
  engine::Vec3 dir(0);
  float distance = 0;
  const engine::Transform& ob = obstacle.transform();
  if (!engine::Physics::ComputePenetration(body, model.position(), model.rotation(), obstacle, ob.position(),
                                           ob.rotation(), &dir, &distance)) {
    return;
  }
  model.SetPosition(model.position() + dir * distance);
  // Comes after the world-space push, so that clearing local y and z keeps only its sideways part.
  model.SetLocalPosition({model.localPosition().x, 0, 0});
}

}  // namespace game
