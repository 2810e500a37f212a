#pragma once
// A scroll bar: value 0..1 places the handle along the track, size 0..1 is the handle's share of it.
// Dragging on the bar moves the value; a linked ScrollRect follows and drives it.
#include <array>

#include "engine/core/Signal.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Scrollbar : public Selectable {
  ENGINE_COMPONENT(Scrollbar, Selectable)
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  /// 0: continuous; otherwise the value snaps to this many evenly spaced steps.
  int numberOfSteps = 0;
  Signal<float> onValueChanged;

  float value() const { return value_; }
  /// Clamped to 0..1 (and snapped to the steps); listeners hear of a change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float size() const { return size_; }
  void SetSize(float s);
  bool vertical() const { return direction == Direction::BottomToTop || direction == Direction::TopToBottom; }

  bool HandlesDrag() const override { return true; }
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void Awake() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("handleRect", &Scrollbar::handleRect);
    f.Add("direction", &Scrollbar::direction);
    f.Add("value", &Scrollbar::value_);
    f.Add("size", &Scrollbar::size_);
    f.Add("numberOfSteps", &Scrollbar::numberOfSteps);
  }

 private:
  void Set(float v, bool notify);
  void UpdateHandle();
  void ValueFromPointer(Vec2 screen);
  float value_ = 0;
  float size_ = 0.2f;
};

template <>
struct EnumNames<Scrollbar::Direction> {
  static constexpr std::array names = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

}  // namespace engine
