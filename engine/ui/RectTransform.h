#pragma once
// The layout rectangle of a UI object.
//
// A RectTransform sits beside the object's Transform and drives it: the Transform keeps the local
// rotation and scale and the local position, whose x and y the RectTransform writes from the anchors
// and the anchored position. Code may move the Transform directly (tweens of local x, SetParent):
// the anchored position follows on its next read. z is left to the Transform.
//
// Anchors are fractions of the parent's rectangle; the pivot is a fraction of this rectangle. The
// size is the anchors' span of the parent plus sizeDelta; the pivot sits at the anchor reference
// point (the anchors' span interpolated by the pivot) plus anchoredPosition. An object whose parent
// has no RectTransform measures against an empty parent rectangle at the parent's origin.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class RectTransform final : public Component {
  ENGINE_COMPONENT(RectTransform, Component)
 public:
  enum class Axis { Horizontal, Vertical };

  /// The object's RectTransform, added (with defaults) when it has none.
  static RectTransform& Of(GameObject& object);

  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  /// Where the pivot sits relative to the anchor reference point, in the parent's units.
  Vec2 anchoredPosition() const;

  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  /// Both anchors at once.
  void SetAnchors(Vec2 min, Vec2 max);
  /// Moves the pivot inside the rectangle; the pivot point keeps its place (the anchored position is
  /// unchanged), so the rectangle moves around it.
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetAnchoredPositionX(float x);
  void SetAnchoredPositionY(float y);
  /// Lower-left and upper-right offsets from the anchor corners.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  /// Sets the size along one axis keeping the anchors (sizeDelta changes).
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  /// The rectangle in its own local space (the pivot is the origin).
  Rect rect() const;
  Vec2 size() const;
  /// Corners in world space (screen pixels for a screen canvas): lower-left, upper-left, upper-right,
  /// lower-right.
  std::array<Vec3, 4> GetWorldCorners() const;
  /// Corners in the parent's local space, same order.
  std::array<Vec3, 4> GetLocalCorners() const;
  /// The axis-aligned bounds of the world corners, in x and y.
  Rect worldRect() const;

  /// Brings the Transform up to date with the layout (and takes in moves made on the Transform).
  /// Children follow when `recursive`. Layout reads call this themselves.
  void Sync(bool recursive = false) const;
  /// Takes in direct Transform moves for this object and every RectTransform below it, before a
  /// parent's size changes under them.
  void PullTree() const;

  void Awake() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("anchorMin", &RectTransform::anchorMin_);
    f.Add("anchorMax", &RectTransform::anchorMax_);
    f.Add("pivot", &RectTransform::pivot_);
    f.Add("anchoredPosition", &RectTransform::anchoredPosition_);
    f.Add("sizeDelta", &RectTransform::sizeDelta_);
  }

 private:
  /// The parent's rectangle in the parent's local space (empty when the parent has none).
  Rect ParentRect() const;
  Vec2 AnchorReference(const Rect& parentRect) const;
  Vec2 SizeIn(const Rect& parentRect) const;
  Rect RectIn(const Rect& parentRect) const;
  /// The rectangle this object's children measure against, given its parent's.
  Rect ChildrenParentRect(const Rect& parentRect) const;
  void Pull() const;
  void Push() const;
  void PullIn(const Rect& parentRect) const;
  void PushIn(const Rect& parentRect) const;
  void SyncIn(const Rect& parentRect, bool recursive) const;
  void PullTreeIn(const Rect& parentRect) const;
  void Changed(bool sizeChanged);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  mutable Vec2 anchoredPosition_{0, 0};
  // The local x and y last written to the Transform; a difference means the Transform was moved.
  mutable Vec2 written_{0, 0};
  mutable bool synced_ = false;
  mutable const Transform* writtenParent_ = nullptr;
};

}  // namespace engine
