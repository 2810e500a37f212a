#pragma once
// Scrolled content: dragging moves `content` inside `viewport` (the object's own rectangle when not
// set), kept inside it (clamped movement). Normalized positions are 0 at the left / bottom and 1 at
// the right / top. Linked scrollbars show the position and move the content when dragged.
#include "engine/core/Signal.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

class ScrollRect : public Component, public PointerHandler {
  ENGINE_COMPONENT(ScrollRect, Component)
 public:
  enum class MovementType { Unrestricted, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  Signal<Vec2> onValueChanged;

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);

  bool HandlesDrag() const override { return true; }
  void OnDrag(const PointerEventData& e) override;

  ~ScrollRect() override;
  void Awake() override;
  void LateUpdate() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("content", &ScrollRect::content);
    f.Add("viewport", &ScrollRect::viewport);
    f.Add("horizontal", &ScrollRect::horizontal);
    f.Add("vertical", &ScrollRect::vertical);
    f.Add("movementType", &ScrollRect::movementType);
    f.Add("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
    f.Add("verticalScrollbar", &ScrollRect::verticalScrollbar);
  }

 private:
  RectTransform& View() const;
  void MoveContentWorld(Vec2 worldDelta);
  void Clamp();
  void UpdateScrollbars();
  void BindScrollbars();
  Connection hBar_, vBar_;
  Ref<Scrollbar> boundH_, boundV_;
  Vec2 lastPosition_{-1, -1};
};

template <>
struct EnumNames<ScrollRect::MovementType> {
  static constexpr std::array names = {"Unrestricted", "Clamped"};
};

}  // namespace engine
