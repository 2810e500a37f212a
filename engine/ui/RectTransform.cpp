/*
 * Computes UI rectangles from anchors, pivot and size delta, and keeps the Transform's local x and
 * y in step with them. Pull turns a move made directly on the Transform back into an anchored
 * position, and Push writes the layout's position out. Setters that alter the rectangle pull the
 * whole subtree first, change the field, then push and sync the children. The variants ending in
 * In take the parent's rectangle as an argument, so a tree walk need not work it out again at each
 * level.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(RectTransform)

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return *object.AddComponent<RectTransform>();
}

void RectTransform::Awake() { Sync(true); }

Rect RectTransform::ParentRect() const {
  Transform* parent = transform().parent();
  if (!parent) return {};
  auto* prt = parent->gameObject().GetComponent<RectTransform>();
  if (!prt) return {};
  return prt->rect();
}

// For a parent spanning -100 to 100, anchors 0.2 and 0.6 with pivot 0.5 give the fraction 0.4, so
// the reference lies at -100 + 200 * 0.4 = -20.
Vec2 RectTransform::AnchorReference(const Rect& p) const {
  Vec2 a = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return p.min() + Vec2(p.width, p.height) * a;
}

void RectTransform::Pull() const { PullIn(ParentRect()); }

void RectTransform::PullIn(const Rect& parentRect) const {
  // Until the first push the stored anchored position is the one to keep; the Transform's position
  // does not come from the layout yet and must not overwrite it.
  if (!synced_) return;
  const Transform& t = transform();
  Vec2 local(t.localPosition().x, t.localPosition().y);
  // A new parent counts as a move even when the local position is the same, because the reference
  // point it is measured from has changed.
  if (local != written_ || t.parent() != writtenParent_) {
    anchoredPosition_ = local - AnchorReference(parentRect);
    written_ = local;
    writtenParent_ = t.parent();
  }
}

void RectTransform::Push() const { PushIn(ParentRect()); }

void RectTransform::PushIn(const Rect& parentRect) const {
  Transform& t = transform();
  Vec2 p = AnchorReference(parentRect) + anchoredPosition_;
  Vec3 local = t.localPosition();
  if (local.x != p.x || local.y != p.y) t.SetLocalPosition({p.x, p.y, local.z});
  written_ = p;
  writtenParent_ = t.parent();
  synced_ = true;
}

Rect RectTransform::ChildrenParentRect(const Rect& parentRect) const {
  // Children measure against the object's first live RectTransform, as ParentRect does.
  const RectTransform* first = gameObject().GetComponent<RectTransform>();
  if (first == this) return RectIn(parentRect);
  return first ? first->rect() : Rect{};
}

void RectTransform::Sync(bool recursive) const { SyncIn(ParentRect(), recursive); }

void RectTransform::SyncIn(const Rect& parentRect, bool recursive) const {
  // Pull has to come first, or the push would overwrite a move made directly on the Transform.
  PullIn(parentRect);
  PushIn(parentRect);
  if (!recursive) return;
  // Handing the rectangle down keeps a tree's layout linear in its size (rect() walks to the root).
  const Rect mine = ChildrenParentRect(parentRect);
  for (Transform* child : transform().children()) {
    if (auto* rt = child->gameObject().GetComponent<RectTransform>()) rt->SyncIn(mine, true);
  }
}

void RectTransform::PullTree() const { PullTreeIn(ParentRect()); }

// Each pull needs the rectangle its object was last laid out against, so this runs before the
// anchors, pivot or size change; afterwards a pending child move would be measured from the wrong
// reference.
void RectTransform::PullTreeIn(const Rect& parentRect) const {
  PullIn(parentRect);
  const Rect mine = ChildrenParentRect(parentRect);
  for (Transform* child : transform().children()) {
    if (auto* rt = child->gameObject().GetComponent<RectTransform>()) rt->PullTreeIn(mine);
  }
}

void RectTransform::Changed(bool sizeChanged) {
  Push();
  if (!sizeChanged) return;
  for (Transform* child : transform().children()) {
    if (auto* rt = child->gameObject().GetComponent<RectTransform>()) rt->Sync(true);
  }
}

Vec2 RectTransform::anchoredPosition() const {
  Pull();
  return anchoredPosition_;
}

// Children need no sync here: they measure against this object's rectangle in its own local space,
// which its position does not affect.
void RectTransform::SetAnchoredPosition(Vec2 v) {
  Pull();
  anchoredPosition_ = v;
  Push();
}

void RectTransform::SetAnchoredPositionX(float x) { SetAnchoredPosition({x, anchoredPosition().y}); }
void RectTransform::SetAnchoredPositionY(float y) { SetAnchoredPosition({anchoredPosition().x, y}); }

void RectTransform::SetAnchorMin(Vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  PullTree();
  anchorMin_ = min;
  anchorMax_ = max;
  Changed(true);
}

void RectTransform::SetPivot(Vec2 v) {
  PullTree();
  pivot_ = v;
  // The size stays the same, but rect() shifts with the pivot: at width 100, going from pivot 0.5
  // to 0 moves its x from -50 to 0, so the children must be laid out again.
  Changed(true);
}

void RectTransform::SetSizeDelta(Vec2 v) {
  PullTree();
  sizeDelta_ = v;
  Changed(true);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float s) {
  Rect p = ParentRect();
  Vec2 d = sizeDelta_;
  int i = axis == Axis::Horizontal ? 0 : 1;
  float parentSize = i == 0 ? p.width : p.height;
  // Solves SizeIn for sizeDelta: a size of 300 in a parent 400 wide with anchors 0.25 and 0.75
  // needs 300 - 400 * 0.5 = 100.
  d[i] = s - parentSize * (anchorMax_[i] - anchorMin_[i]);
  SetSizeDelta(d);
}

Vec2 RectTransform::size() const { return SizeIn(ParentRect()); }

Rect RectTransform::rect() const { return RectIn(ParentRect()); }

Vec2 RectTransform::SizeIn(const Rect& p) const {
  return Vec2(p.width, p.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
  Vec2 s = SizeIn(parentRect);
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// With both anchors at one point, pivot 0.5, size 100 and anchored position 0, this gives -50 and
// offsetMax gives 50. The difference between the two equals sizeDelta.
Vec2 RectTransform::offsetMin() const {
  Rect p = ParentRect();
  Vec2 anchorCorner = p.min() + Vec2(p.width, p.height) * anchorMin_;
  Vec2 ref = AnchorReference(p) + anchoredPosition();
  return ref - pivot_ * size() - anchorCorner;
}

Vec2 RectTransform::offsetMax() const {
  Rect p = ParentRect();
  Vec2 anchorCorner = p.min() + Vec2(p.width, p.height) * anchorMax_;
  Vec2 ref = AnchorReference(p) + anchoredPosition();
  return ref + (Vec2(1, 1) - pivot_) * size() - anchorCorner;
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  Sync();
  Rect r = rect();
  const Transform& t = transform();
  Mat4 m = math::TRS(t.localPosition(), t.localRotation(), t.localScale());
  std::array<Vec2, 4> c = {Vec2{r.x, r.y}, Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y + r.height},
                           Vec2{r.x + r.width, r.y}};
  std::array<Vec3, 4> out;
  for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(c[i], 0, 1));
  return out;
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  // Every RectTransform above may have pending Transform moves; bring the chain up to date.
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    // The order up the chain does not matter, since rect() depends on anchors, pivots and size
    // deltas and not on Transform positions.
    if (auto* rt = t->gameObject().GetComponent<RectTransform>()) rt->Sync();
  }
  Sync();
  Rect r = rect();
  const Transform& t = transform();
  std::array<Vec3, 4> out = {Vec3{r.x, r.y, 0}, Vec3{r.x, r.y + r.height, 0},
                             Vec3{r.x + r.width, r.y + r.height, 0}, Vec3{r.x + r.width, r.y, 0}};
  for (auto& p : out) p = t.TransformPoint(p);
  return out;
}

// For a rotated object this is larger than the rectangle itself: a 100 by 100 square turned by 45
// degrees has bounds about 141 wide.
Rect RectTransform::worldRect() const {
  auto c = GetWorldCorners();
  Vec2 lo(c[0]), hi(c[0]);
  for (auto& p : c) {
    lo = glm::min(lo, Vec2(p));
    hi = glm::max(hi, Vec2(p));
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
