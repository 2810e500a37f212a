/*
 * Derives world values from local ones on demand and keeps parent, child and scene root links in
 * step. Setters write the local fields and mark the node and its descendants stale; world getters
 * refresh stale ancestors first, then cache their own result. The matrix and the pose (world
 * rotation and scale) have separate flags, so reading one doesn't compute the other. World setters
 * convert into the parent's frame and end in the local setters.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Transform)

Transform::~Transform() = default;

// Stopping early needs both flags. After position() alone the matrix is fresh and the pose still
// stale, and children may hold fresh matrices that have to be marked.
void Transform::MarkDirty() {
  // A node whose world values are both stale has stale descendants already (they are brought up to
  // date only after their parents).
  if (dirty_ && poseDirty_) return;
  dirty_ = true;
  poseDirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

// The only place that makes local_ stale; a change higher up goes through MarkDirty alone.
void Transform::LocalChanged() {
  localDirty_ = true;
  MarkDirty();
}

void Transform::UpdateWorld() const {
  if (!dirty_) return;
  // The local matrix is kept: when only a parent moved (a runner's fur), one product remains.
  if (localDirty_) {
    local_ = math::TRS(localPosition_, localRotation_, localScale_);
    localDirty_ = false;
  }
  if (parent_) {
    // The parent goes first, and the recursion ends at the first ancestor that is already fresh.
    // This keeps the rule MarkDirty relies on: a fresh node never sits below a stale one.
    parent_->UpdateWorld();
    localToWorld_ = parent_->localToWorld_ * local_;
  } else {
    localToWorld_ = local_;
  }
  dirty_ = false;
  // Only noted here; the inverse is worked out when worldToLocalMatrix is asked for it.
  inverseStale_ = true;
}

void Transform::UpdatePose() const {
  if (!poseDirty_) return;
  if (parent_) {
    parent_->UpdatePose();
    worldRotation_ = math::Normalize(parent_->worldRotation_ * localRotation_);
    // Multiplied axis by axis without regard to rotation. Under a parent scaled (2, 1, 1), an
    // unscaled child turned 90 degrees about Z still reports (2, 1, 1), though it is its own Y
    // axis that gets stretched.
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  poseDirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  LocalChanged();
}

void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = math::Normalize(q);
  LocalChanged();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  LocalChanged();
}

void Transform::SetLocalPositionAndRotation(const Vec3& p, const Quat& q) {
  localPosition_ = p;
  localRotation_ = math::Normalize(q);
  LocalChanged();
}

Vec3 Transform::localEulerAngles() const { return math::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(const Vec3& d) { SetLocalRotation(math::Euler(d)); }

Vec3 Transform::position() const {
  UpdateWorld();
  // The fourth column of the matrix holds the translation.
  return Vec3(localToWorld_[3]);
}

void Transform::SetPosition(const Vec3& p) {
  // Goes through the parent's full inverse, scale included: under an unrotated parent at (10, 0,
  // 0) with scale 2, the world point (14, 0, 0) becomes local (2, 0, 0).
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quat Transform::rotation() const {
  UpdatePose();
  return worldRotation_;
}

void Transform::SetRotation(const Quat& q) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? math::Inverse(parent_->rotation()) * q : q);
}

Vec3 Transform::eulerAngles() const { return math::EulerAngles(rotation()); }
void Transform::SetEulerAngles(const Vec3& d) { SetRotation(math::Euler(d)); }

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  if (parent_) {
    SetLocalPositionAndRotation(parent_->InverseTransformPoint(p), math::Inverse(parent_->rotation()) * q);
  } else {
    SetLocalPositionAndRotation(p, q);
  }
}

Vec3 Transform::lossyScale() const {
  UpdatePose();
  return worldScale_;
}

const Mat4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}

Mat4 Transform::worldToLocalMatrix() const {
  // Kept until the world matrix changes: points are taken into a moving runner's frame many times
  // a frame.
  UpdateWorld();
  if (inverseStale_) {
    worldToLocal_ = glm::inverse(localToWorld_);
    inverseStale_ = false;
  }
  return worldToLocal_;
}

Vec3 Transform::forward() const { return rotation() * math::kForward; }
Vec3 Transform::right() const { return rotation() * math::kRight; }
Vec3 Transform::up() const { return rotation() * math::kUp; }
void Transform::SetForward(const Vec3& d) { SetRotation(math::LookRotation(d, math::kUp)); }
// Built from the fixed up axis, not from the present rotation, so any earlier spin about the new
// direction is lost. SetRight does the same.
void Transform::SetUp(const Vec3& d) { SetRotation(math::FromToRotation(math::kUp, d)); }
void Transform::SetRight(const Vec3& d) { SetRotation(math::FromToRotation(math::kRight, d)); }

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1)); }
Vec3 Transform::TransformDirection(const Vec3& d) const { return rotation() * d; }
Vec3 Transform::InverseTransformDirection(const Vec3& d) const { return math::Inverse(rotation()) * d; }
// A w of 0 drops the translation, where TransformPoint passes 1 to include it.
Vec3 Transform::TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0)); }
Vec3 Transform::InverseTransformVector(const Vec3& v) const {
  return Vec3(worldToLocalMatrix() * Vec4(v, 0));
}

void Transform::Translate(const Vec3& delta, Space relativeTo) {
  // In Self space only rotation is applied to the delta, so a move of 1 covers one world unit
  // whatever the node's scale.
  SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vec3& eulers, Space relativeTo) {
  Quat q = math::Euler(eulers);
  if (relativeTo == Space::Self) {
    // Multiplying on the right turns about the node's own axes, on the left about the outer ones.
    SetLocalRotation(localRotation_ * q);
  } else {
    Quat world = rotation();
    // The product reduces to q * world, a turn about the world axes, as in the axis overload.
    SetRotation(world * (math::Inverse(world) * q * world));
  }
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * math::AngleAxis(degrees, axis));
  } else {
    SetRotation(math::AngleAxis(degrees, axis) * rotation());
  }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
  Quat q = math::AngleAxis(degrees, axis);
  // The offset from the pivot and the node's own rotation turn together: half a turn about Z
  // around the origin takes (1, 0, 0) to (-1, 0, 0) and leaves the node facing the opposite way in
  // that plane.
  SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(const Vec3& worldPosition, const Vec3& worldUp) {
  Vec3 dir = worldPosition - position();
  // Compares the squared distance. A target at the node's own position gives no direction, so the
  // rotation stays as it is.
  if (glm::dot(dir, dir) < math::kEpsilon) return;
  SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const Vec3& worldUp) { LookAt(target.position(), worldUp); }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  assert(!(parent && parent->IsChildOf(*this)) && "a transform cannot become its own descendant");
  // Still refuses the move where asserts are compiled out. A cycle would make root() and IsChildOf
  // loop for ever. IsChildOf is true for the node itself, so self-parenting is caught too.
  if (parent && parent->IsChildOf(*this)) return;
  // Read before the links change, since afterwards these would be computed under the new parent.
  Vec3 pos = position();
  Quat rot = rotation();
  Vec3 scale = lossyScale();
  World& world = gameObject().world();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
  } else {
    world.RemoveRoot(gameObject());
  }
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    if (parent_->gameObject().scene() != gameObject().scene()) {
      world.MoveToScene(gameObject(), *parent_->gameObject().scene());
    }
  } else {
    world.AddRoot(*gameObject().scene(), gameObject());
  }
  if (worldPositionStays) {
    Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1);
    Vec3 local = scale;
    // Divides out the new parent's scale: world scale 2 under a parent of 4 gives local 0.5. An
    // axis where the parent is 0 has no quotient and takes the world scale unchanged.
    for (int i = 0; i < 3; ++i) local[i] = parentScale[i] != 0 ? scale[i] / parentScale[i] : scale[i];
    // Written directly because the next call marks everything stale anyway.
    localScale_ = local;
    SetPositionAndRotation(pos, rot);
  } else {
    // The local values, and so local_, are unchanged; only what depends on the parent is stale.
    MarkDirty();
  }
  world.RefreshActive(gameObject());
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

Transform* Transform::Find(const std::string& path) const {
  const Transform* cur = this;
  std::size_t start = 0;
  while (cur && start <= path.size()) {
    std::size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    // Empty parts are skipped, so "/a//b" finds the same node as "a/b".
    if (!part.empty()) {
      const Transform* next = nullptr;
      for (Transform* c : cur->children_) {
        // The first child with the name wins and there is no going back: if two children are
        // called "a" and only the second has a "b", "a/b" finds nothing.
        if (c->gameObject().name() == part) {
          next = c;
          break;
        }
      }
      cur = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // Still being at the start means the path held no names, which counts as not found.
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

Transform* Transform::FindInDescendants(const std::string& name) const {
  if (Transform* direct = Find(name)) return direct;
  for (Transform* c : children_) {
    if (Transform* hit = c->FindInDescendants(name)) return hit;
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (parent_) {
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
  }
  auto& roots = gameObject().scene()->GetRootGameObjects();
  return static_cast<int>(std::find(roots.begin(), roots.end(), &gameObject()) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // The limit is the size without this node, so the index is the final position: moving A to 2
    // in A, B, C gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
  } else {
    World& world = gameObject().world();
    Scene& scene = *gameObject().scene();
    world.RemoveRoot(gameObject());
    // Clamped like a child's index (AddRoot appends on a negative one).
    index = std::clamp(index, 0, scene.rootCount());
    world.AddRoot(scene, gameObject(), index);
  }
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }
// Relies on the clamp in SetSiblingIndex to bring this down to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

// SetParent erases the child from children_, so the list is read afresh each turn instead of being
// iterated. Each child keeps its world position and rotation.
void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace engine
