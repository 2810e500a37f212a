#pragma once
// Keeps at most one of its toggles on. Unless allowSwitchOff, the toggle that is on cannot be
// switched off by clicking it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"

namespace engine {

class Toggle;

class ToggleGroup final : public Component {
  ENGINE_COMPONENT(ToggleGroup, Component)
 public:
  bool allowSwitchOff = false;

  /// Switches every other toggle of the group off (with notification).
  void NotifyToggleOn(Toggle& toggle);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff();
  const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("allowSwitchOff", &ToggleGroup::allowSwitchOff);
  }

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
