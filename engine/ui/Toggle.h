#pragma once
// An on/off switch. Clicking flips it (within its group's rules); every change of isOn is reported
// to onValueChanged. `graphic` (the checkmark) shows only while it is on.
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
  ENGINE_COMPONENT(Toggle, Selectable)
 public:
  Ref<Graphic> graphic;
  Signal<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  /// Sets the value; when it changes, notifies listeners and (turning on) switches the group's
  /// other toggles off.
  void SetIsOn(bool on);
  /// Sets the value without telling anyone (the group still keeps one toggle on).
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return group_.get(); }
  /// Joins a group (null leaves it).
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(const PointerEventData&) override;
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("isOn", &Toggle::isOn_);
    f.Add("graphic", &Toggle::graphic);
    f.Add("group", &Toggle::group_);
  }

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void RefreshGraphic();
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace engine
