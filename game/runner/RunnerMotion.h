#pragma once
// Movement pieces every runner shares (the main runner and the side modes' runners): the ground and
// wall probes, the quarter turn about a corner's pivot, and the model pushed out of an obstacle.
#include "engine/core/Math.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace game {

struct RunnerMotion {
  /// Screen distances are measured on a screen this wide.
  static constexpr float kReferenceWidth = 720;

  /// Screen pixels as pixels of a 720-wide screen.
  static float ToReference(float pixels);
  /// Ground under the runner's middle or either side (rays from 1 above, 1.2 long, layer "Ground");
  /// `isDownhill` when the ground hit is tagged "Downhill".
  static bool IsOnGround(const engine::Transform& runner, bool& isDownhill);
  /// Ground tagged "Lift" right under the runner.
  static bool IsOnLift(const engine::Transform& runner);
  /// A wall within 0.31 of the runner (0.1 above its feet) on the side a lateral move `d` goes to.
  static bool IsWallAtSide(const engine::Transform& runner, float d);

  /// A corner turn under way: the pivot (zero: none), the degrees left to turn and the degrees a step.
  struct CornerTurn {
    engine::Vec3& targetPos;
    float& moveSpeed;
    float& angleSpeed;

    /// Starts the quarter turn a corner marker asks for, unless the runner already faces the way out
    /// or is still turning; the marker's collider is disabled. True when a turn started.
    bool Begin(engine::Collider& point, const engine::Transform& runner);
    /// One physics step of the turn about the pivot, with steering kept towards the pivot while
    /// farther than 3 and away from it while nearer than 6.7. True when the turn has ended (the pivot
    /// is then cleared).
    bool Step(engine::Transform& runner, const engine::Vec3& lateral, float dt);
  };

  /// Moves `model` out of `obstacle` by the penetration of `body` (the model's capsule), keeping only
  /// its local x: only the model steps aside, the runner's path stays.
  static void PushModelOut(engine::Transform& model, engine::Collider& body, engine::Collider& obstacle);
};

}  // namespace game
