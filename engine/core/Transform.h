#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class Space { Self, World };

/// Position, rotation and scale of a game object, relative to its parent, with ordered children.
/// World values are cached and recomputed lazily after any change above them.
class Transform final : public Component {
  ENGINE_COMPONENT(Transform, Component)
 public:
  Transform() = default;
  ~Transform() override;

  // Local pose.
  const Vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p);
  const Quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q);
  const Vec3& localScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(const Vec3& degrees);
  void SetLocalPositionAndRotation(const Vec3& p, const Quat& q);

  // World pose.
  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const;
  void SetEulerAngles(const Vec3& degrees);
  void SetPositionAndRotation(const Vec3& p, const Quat& q);
  /// World scale, ignoring any skew from rotated non-uniform parents.
  Vec3 lossyScale() const;
  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const;

  // Axes in world space.
  Vec3 forward() const;
  Vec3 right() const;
  Vec3 up() const;
  void SetForward(const Vec3& direction);
  void SetUp(const Vec3& direction);
  void SetRight(const Vec3& direction);

  // Conversions.
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  /// Rotation only.
  Vec3 TransformDirection(const Vec3& d) const;
  Vec3 InverseTransformDirection(const Vec3& d) const;
  /// Rotation and scale.
  Vec3 TransformVector(const Vec3& v) const;
  Vec3 InverseTransformVector(const Vec3& v) const;

  // Movement.
  void Translate(const Vec3& delta, Space relativeTo = Space::Self);
  /// Rotates by Euler angles (Z, X, Y order) in local or world axes.
  void Rotate(const Vec3& eulers, Space relativeTo = Space::Self);
  void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
  void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
  void LookAt(const Vec3& worldPosition, const Vec3& worldUp = math::kUp);
  void LookAt(const Transform& target, const Vec3& worldUp = math::kUp);

  // Hierarchy.
  Transform* parent() const { return parent_; }
  /// Reparents (null = scene root). With `worldPositionStays` the world pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  /// Child at `index`, or null when out of range.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  /// Finds a descendant by a '/'-separated path of names, each step a direct child.
  Transform* Find(const std::string& path) const;
  /// First node named `name` below this one: a direct child (or relative path) first; otherwise each
  /// child's whole subtree in child order, searched the same way. Null when there is none.
  Transform* FindInDescendants(const std::string& name) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling();
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;  // true for itself too
  void DetachChildren();

 private:
  friend class GameObject;
  friend class World;
  void MarkDirty();
  void LocalChanged();
  void UpdateWorld() const;  // the world matrix
  void UpdatePose() const;   // world rotation and scale

  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  mutable bool dirty_ = true;       // localToWorld_ is stale
  mutable bool poseDirty_ = true;   // worldRotation_ and worldScale_ are stale
  mutable bool localDirty_ = true;  // local_ is stale
  mutable Mat4 local_{1.0f};
  mutable Mat4 localToWorld_{1.0f};
  mutable bool inverseStale_ = true;  // worldToLocal_ is not the inverse of localToWorld_
  mutable Mat4 worldToLocal_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1, 1, 1};
};

}  // namespace engine

#include "engine/core/Hierarchy.inl"
