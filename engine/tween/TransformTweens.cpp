/*
 * Connects tweens to a Transform by building a driver for each kind of motion and starting a tween
 * on it. Moves and scales share a getter and setter pair chosen by Prop, rotations pick a driver
 * by mode, and paths walk a curve. The two drivers defined here read the transform in Capture and
 * write it in Apply, so Capture has to come first. Each tween gets the transform as its target,
 * which the raw pointers in the drivers depend on.
 */
#include "engine/tween/TransformTweens.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "engine/core/Transform.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/ValueDriver.h"

namespace engine {

using tween_detail::QuatDriver;
using tween_detail::StartTween;
using tween_detail::TweenDriver;
using tween_detail::ValueDriver;

namespace {

// The drivers below hold a raw transform: the tween targets it, and the tween system never calls
// a driver whose target is gone.

enum class Prop { Position, LocalPosition, LocalScale };

Vec3 Read(const Transform& t, Prop p) {
  switch (p) {
    case Prop::Position: return t.position();
    case Prop::LocalPosition: return t.localPosition();
    case Prop::LocalScale: return t.localScale();
  }
  // Reached only by a value outside the enum.
  return Vec3(0);
}

void Write(Transform& t, Prop p, const Vec3& v) {
  switch (p) {
    case Prop::Position: t.SetPosition(v); break;
    case Prop::LocalPosition: t.SetLocalPosition(v); break;
    case Prop::LocalScale: t.SetLocalScale(v); break;
  }
}

Tween StartProp(Transform& t, Prop p, const Vec3& to, float duration, bool snapping) {
  // The lambdas run after this call has returned, so they copy a pointer; capturing `t` by value
  // would copy the transform itself.
  Transform* tf = &t;
  auto driver =
      std::make_unique<ValueDriver<Vec3>>([tf, p] { return Read(*tf, p); }, [tf, p](Vec3 v) { Write(*tf, p, v); }, to);
  return StartTween(std::move(driver), duration, &t).SetSnapping(snapping);
}

// One axis: reads the other axes when it writes, so tweens on different axes combine.
Tween StartAxis(Transform& t, Prop p, int axis, float to, float duration, bool snapping) {
  Transform* tf = &t;
  auto driver = std::make_unique<ValueDriver<float>>([tf, p, axis] { return Read(*tf, p)[axis]; },
                                                     [tf, p, axis](float v) {
                                                       // Read afresh for each write. A vector kept from the
                                                       // start would put the other two axes back to their
                                                       // old values.
                                                       Vec3 cur = Read(*tf, p);
                                                       cur[axis] = v;
                                                       Write(*tf, p, cur);
                                                     },
                                                     to);
  return StartTween(std::move(driver), duration, &t).SetSnapping(snapping);
}

/// Turns by `eulers` × progress on top of the start rotation (about own or world axes).
class AddRotationDriver final : public TweenDriver {
 public:
  AddRotationDriver(Transform& t, Vec3 eulers, bool local, bool worldAxes)
      : t_(&t), eulers_(eulers), local_(local), worldAxes_(worldAxes) {}
  void Capture(bool /*relative*/, bool from) override {
    start_ = local_ ? t_->localRotation() : t_->rotation();
    from_ = from;
    // Turned works from start_, so the current rotation has to be stored there first. A From tween
    // then begins fully turned and goes back: with 90° about Y it starts at +90°, and k runs from
    // 0 to -1 to return to the current rotation.
    if (from) start_ = Turned(1);
  }
  void Apply(float eased, int increments, bool /*snapping*/) override {
    // Each increment adds one more full turn by eulers_: with 90°, two increments and eased 0.5, k
    // is 2.5 and the turn is 225°. The result is worked out from start_ and not from the last
    // frame, so rounding errors do not build up.
    float k = (from_ ? -eased : eased) + static_cast<float>(increments);
    Quat q = Turned(k);
    if (local_) {
      t_->SetLocalRotation(q);
    } else {
      t_->SetRotation(q);
    }
  }

 private:
  Quat Turned(float k) const {
    // The angles are scaled before they become a quaternion, so turns beyond 360° keep their
    // count: 720° at k = 0.25 is 180°.
    Quat delta = math::Euler(eulers_ * k);
    // Multiplying on the right turns about the object's own axes; on the left, as below, about the
    // axes of the surrounding space.
    if (!worldAxes_) return math::Normalize(start_ * delta);
    if (local_ && t_->parent()) {
      // About world axes, expressed in the parent's space.
      Quat parent = t_->parent()->rotation();
      // World rotation is parent · local, so turning it by delta and going back to local gives
      // this product. The parent is read on each call, so the axes remain the world's even while
      // the parent turns.
      return math::Normalize(math::Inverse(parent) * delta * parent * start_);
    }
    // Serves world rotations and also local ones without a parent, where the two spaces are the
    // same.
    return math::Normalize(delta * start_);
  }
  Transform* t_;
  Vec3 eulers_;
  bool local_, worldAxes_;
  bool from_ = false;
  Quat start_{1, 0, 0, 0};
};

Tween StartRotate(Transform& t, const Vec3& eulers, float duration, RotateMode mode, bool local) {
  Transform* tf = &t;
  switch (mode) {
    case RotateMode::Fast: {
      auto get = [tf, local] { return local ? tf->localRotation() : tf->rotation(); };
      auto set = [tf, local](Quat q) { local ? tf->SetLocalRotation(q) : tf->SetRotation(q); };
      Quat end = math::Euler(eulers);
      return StartTween(std::make_unique<QuatDriver>(get, set,
                                                     [end](const Quat& start, bool relative) {
                                                       // Multiplied on the right, so a relative turn is
                                                       // about the object's own axes at the start.
                                                       return relative ? start * end : end;
                                                     }),
                        duration, &t);
    }
    case RotateMode::FastBeyond360: {
      auto get = [tf, local] { return local ? tf->localEulerAngles() : tf->eulerAngles(); };
      auto set = [tf, local](Vec3 e) { local ? tf->SetLocalEulerAngles(e) : tf->SetEulerAngles(e); };
      // Blends the three angles as plain numbers. Quaternions would not do here, because 720° and
      // 0° are the same orientation and nothing would turn.
      return StartTween(std::make_unique<ValueDriver<Vec3>>(get, set, eulers), duration, &t);
    }
    case RotateMode::WorldAxisAdd:
    case RotateMode::LocalAxisAdd:
      // The mode picks the axes to turn about, while `local` picks which rotation is read and
      // written, so the two combine freely.
      return StartTween(std::make_unique<AddRotationDriver>(t, eulers, local, mode == RotateMode::WorldAxisAdd),
                        duration, &t);
  }
  return Tween();
}

/// Walks a Catmull-Rom path built when the tween starts (from wherever the object is then).
class PathDriver final : public TweenDriver {
 public:
  PathDriver(Transform& t, std::vector<Vec3> waypoints, PathOptions options, bool local)
      : t_(&t), waypoints_(std::move(waypoints)), options_(options), local_(local) {}

  void Capture(bool relative, bool from) override {
    Vec3 start = Position();
    std::vector<Vec3> pts{start};
    for (Vec3 p : waypoints_) {
      // Offsets count from the start, not from the previous waypoint: from x = 1, offsets 2 and 5
      // give 3 and 6. `p` is a copy, so waypoints_ keeps the offsets as given.
      if (relative) p += start;
      // Drops a point that lies on the last one kept, which would add a segment without length.
      // pts.back() is valid because the start is already in the list.
      if (glm::length(p - pts.back()) > 1e-4f) pts.push_back(p);
    }
    // A From tween walks the same curve from the last waypoint back to the current position, so
    // Apply needs no special case.
    if (from) std::reverse(pts.begin(), pts.end());
    path_.emplace(std::move(pts), options_.resolution);
  }

  void Apply(float eased, int /*increments*/, bool /*snapping*/) override {
    // path_ is empty until Capture has run.
    Vec3 p = path_->PointAt(eased);
    if (local_) {
      t_->SetLocalPosition(p);
    } else {
      t_->SetPosition(p);
    }
    // The position is already written; a path without length has no direction to face.
    if (!options_.orientToPath || path_->length() <= 0) return;
    float ahead = std::max(options_.lookAhead, 1e-4f);
    // The facing is the line to a point slightly further on: at eased 0.5 with lookAhead 0.01 it
    // aims at 0.51. The lower limit on `ahead` keeps the two points apart when lookAhead is 0 or
    // negative.
    Vec3 dir = path_->PointAt(std::min(eased + ahead, 1.0f)) - p;
    // At eased 1 the point ahead is clamped onto `p` itself, so the direction comes from a point
    // just behind.
    if (glm::length(dir) < 1e-6f) dir = p - path_->PointAt(std::max(eased - ahead, 0.0f));  // at the end
    // Keeps the present rotation, since normalising a zero vector gives no usable direction.
    if (glm::length(dir) < 1e-6f) return;
    Quat look = math::LookRotation(glm::normalize(dir), options_.up);
    if (local_) {
      t_->SetLocalRotation(look);
    } else {
      t_->SetRotation(look);
    }
  }

 private:
  Vec3 Position() const { return local_ ? t_->localPosition() : t_->position(); }
  Transform* t_;
  std::vector<Vec3> waypoints_;
  PathOptions options_;
  bool local_;
  std::optional<CatmullRomPath> path_;
};

}  // namespace

namespace tween {

Tween Move(Transform& t, const Vec3& to, float d, bool snap) { return StartProp(t, Prop::Position, to, d, snap); }
// The axis number indexes the vector: 0 is x, 1 is y and 2 is z.
Tween MoveX(Transform& t, float to, float d, bool snap) { return StartAxis(t, Prop::Position, 0, to, d, snap); }
Tween MoveY(Transform& t, float to, float d, bool snap) { return StartAxis(t, Prop::Position, 1, to, d, snap); }
Tween MoveZ(Transform& t, float to, float d, bool snap) { return StartAxis(t, Prop::Position, 2, to, d, snap); }

Tween LocalMove(Transform& t, const Vec3& to, float d, bool snap) {
  return StartProp(t, Prop::LocalPosition, to, d, snap);
}
Tween LocalMoveX(Transform& t, float to, float d, bool snap) {
  return StartAxis(t, Prop::LocalPosition, 0, to, d, snap);
}
Tween LocalMoveY(Transform& t, float to, float d, bool snap) {
  return StartAxis(t, Prop::LocalPosition, 1, to, d, snap);
}
Tween LocalMoveZ(Transform& t, float to, float d, bool snap) {
  return StartAxis(t, Prop::LocalPosition, 2, to, d, snap);
}

Tween Rotate(Transform& t, const Vec3& eulers, float d, RotateMode mode) {
  return StartRotate(t, eulers, d, mode, false);
}
Tween LocalRotate(Transform& t, const Vec3& eulers, float d, RotateMode mode) {
  return StartRotate(t, eulers, d, mode, true);
}

Tween RotateQuaternion(Transform& t, const Quat& to, float d) {
  Transform* tf = &t;
  return StartTween(std::make_unique<QuatDriver>([tf] { return tf->rotation(); }, [tf](Quat q) { tf->SetRotation(q); },
                                                 [to](const Quat& start, bool relative) {
                                                   // A relative turn by `to` is about the object's own
                                                   // axes, as in the Fast mode of StartRotate.
                                                   return relative ? start * to : to;
                                                 }),
                    d, &t);
}

Tween LookAt(Transform& t, const Vec3& worldPoint, float d, const Vec3& up) {
  Transform* tf = &t;
  return StartTween(std::make_unique<QuatDriver>([tf] { return tf->rotation(); }, [tf](Quat q) { tf->SetRotation(q); },
                                                 [tf, worldPoint, up](const Quat& start, bool /*relative*/) {
                                                   // The position is read when the end rotation is
                                                   // worked out, not when LookAt is called, so moves
                                                   // made in between count.
                                                   Vec3 dir = worldPoint - tf->position();
                                                   // An object on the point itself has no direction to
                                                   // face, so the end equals the start and it does not
                                                   // turn.
                                                   if (glm::length(dir) < 1e-6f) return start;
                                                   return math::LookRotation(glm::normalize(dir), up);
                                                 }),
                    d, &t);
}

Tween Scale(Transform& t, const Vec3& to, float d) { return StartProp(t, Prop::LocalScale, to, d, false); }
Tween Scale(Transform& t, float uniform, float d) { return Scale(t, Vec3(uniform), d); }
Tween ScaleX(Transform& t, float to, float d) { return StartAxis(t, Prop::LocalScale, 0, to, d, false); }
Tween ScaleY(Transform& t, float to, float d) { return StartAxis(t, Prop::LocalScale, 1, to, d, false); }
Tween ScaleZ(Transform& t, float to, float d) { return StartAxis(t, Prop::LocalScale, 2, to, d, false); }

Tween Path(Transform& t, std::vector<Vec3> waypoints, float d, const PathOptions& options) {
  return StartTween(std::make_unique<PathDriver>(t, std::move(waypoints), options, false), d, &t);
}

Tween LocalPath(Transform& t, std::vector<Vec3> waypoints, float d, const PathOptions& options) {
  return StartTween(std::make_unique<PathDriver>(t, std::move(waypoints), options, true), d, &t);
}

}  // namespace tween
}  // namespace engine
