#pragma once
// Tween shortcuts for transforms. Each one targets the transform, so it dies with its object and
// tween::Kill(&transform) finds it. Angles are Euler degrees (Z, then X, then Y).
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

/// How a rotation tween gets from its start to its end.
enum class RotateMode {
  Fast,           ///< shortest arc to the end rotation (at most 180° of turn)
  FastBeyond360,  ///< Euler angles counted numerically, so 0 → 720 spins twice
  WorldAxisAdd,   ///< turns by the given angles about the world axes, added to the start
  LocalAxisAdd,   ///< turns by the given angles about the object's own axes, added to the start
};

/// Options of path tweens.
struct PathOptions {
  /// Samples per segment used to measure the curve (the walk keeps a constant speed).
  int resolution = 10;
  /// Turn the object to face along the path as it moves.
  bool orientToPath = false;
  /// How far ahead (as a fraction of the path) the object looks when it orients itself.
  float lookAhead = 0.01f;
  Vec3 up = math::kUp;
};

namespace tween {

/// World position.
Tween Move(Transform& t, const Vec3& to, float duration, bool snapping = false);
Tween MoveX(Transform& t, float to, float duration, bool snapping = false);
Tween MoveY(Transform& t, float to, float duration, bool snapping = false);
Tween MoveZ(Transform& t, float to, float duration, bool snapping = false);
/// Local position; single axes leave the other two to whatever else moves them.
Tween LocalMove(Transform& t, const Vec3& to, float duration, bool snapping = false);
Tween LocalMoveX(Transform& t, float to, float duration, bool snapping = false);
Tween LocalMoveY(Transform& t, float to, float duration, bool snapping = false);
Tween LocalMoveZ(Transform& t, float to, float duration, bool snapping = false);

/// World rotation to (or, with the add modes and with SetRelative, by) Euler angles.
Tween Rotate(Transform& t, const Vec3& eulers, float duration, RotateMode mode = RotateMode::Fast);
/// Local rotation, likewise.
Tween LocalRotate(Transform& t, const Vec3& eulers, float duration, RotateMode mode = RotateMode::Fast);
/// World rotation to a quaternion along the shortest arc.
Tween RotateQuaternion(Transform& t, const Quat& to, float duration);
/// Turns to look at a world point (read when the tween starts) along the shortest arc.
Tween LookAt(Transform& t, const Vec3& worldPoint, float duration, const Vec3& up = math::kUp);

/// Local scale.
Tween Scale(Transform& t, const Vec3& to, float duration);
Tween Scale(Transform& t, float uniform, float duration);
Tween ScaleX(Transform& t, float to, float duration);
Tween ScaleY(Transform& t, float to, float duration);
Tween ScaleZ(Transform& t, float to, float duration);

/// Moves along a Catmull-Rom curve from the current position through `waypoints` (world space).
/// A first waypoint on the current position is not counted twice. With SetRelative the waypoints
/// are offsets from the start.
Tween Path(Transform& t, std::vector<Vec3> waypoints, float duration, const PathOptions& options = {});
/// The same in the parent's space (local position and local rotation).
Tween LocalPath(Transform& t, std::vector<Vec3> waypoints, float duration, const PathOptions& options = {});

}  // namespace tween
}  // namespace engine
