/*
 * Keeps a list of toggles and enforces exclusivity when one reports that it came on, rather than
 * by scanning each frame. Toggles register themselves, and null references are dropped whenever
 * one joins or leaves.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/ui/Toggle.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(ToggleGroup)

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
  for (auto& t : toggles_) {
    if (t.get() == &toggle) return;
  }
  toggles_.push_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle) {
  // Iterates over a copy because listeners run inside the loop and may add or remove toggles,
  // which would invalidate iterators into toggles_.
  auto snapshot = toggles_;
  for (auto& t : snapshot) {
    Toggle* other = t.get();
    if (other && other != &toggle && other->isOn()) {
      // Switched off because another came on: bypass the keep-one-on rule.
      other->isOn_ = false;
      other->RefreshGraphic();
      other->onValueChanged.Emit(false);
    }
  }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& t : toggles_) {
    if (t && t->isOn()) out.push_back(t.get());
  }
  return out;
}

void ToggleGroup::SetAllTogglesOff() {
  bool keep = allowSwitchOff;
  // Without this, the last toggle on would find no other one on and refuse to switch off.
  allowSwitchOff = true;
  for (Toggle* t : ActiveToggles()) t->SetIsOn(false);
  allowSwitchOff = keep;
}

}  // namespace engine
