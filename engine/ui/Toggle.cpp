/*
 * Holds an on/off state and mirrors it in the alpha of the graphic's tint. Clicks and the public
 * setters go through Set, while the group writes isOn_ directly when another toggle comes on.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Toggle)

void Toggle::Awake() {
  Selectable::Awake();
  // Reflection can fill group_ without SetGroup, so the toggle registers here; the group ignores
  // duplicates.
  if (auto* g = group_.get()) g->RegisterToggle(*this);
  RefreshGraphic();
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  RefreshGraphic();  // a checkmark assigned after creation
}

void Toggle::OnDestroy() {
  if (auto* g = group_.get()) g->UnregisterToggle(*this);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (auto* old = group_.get()) old->UnregisterToggle(*this);
  group_ = group;
  if (group) {
    group->RegisterToggle(*this);
    // A toggle that joins while on wins: the others go off.
    if (isOn_) group->NotifyToggleOn(*this);
  }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  // Only notifying calls are checked here. A refused switch-off changes nothing and emits nothing.
  ToggleGroup* g = group_.get();
  // The group keeps its last toggle on unless it allows none.
  if (!on && g && !g->allowSwitchOff && notify) {
    bool otherOn = false;
    for (Toggle* t : g->ActiveToggles()) otherOn |= t != this;
    if (!otherOn) return;
  }
  isOn_ = on;
  RefreshGraphic();
  // The others emit false before this toggle emits true.
  if (on && g) g->NotifyToggleOn(*this);
  if (!notify) return;
  onValueChanged.Emit(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::RefreshGraphic() {
  if (Graphic* g = graphic.get()) {
    Color t = g->tint();
    t.a = isOn_ ? 1.0f : 0.0f;
    g->SetTint(t);
  }
}

}  // namespace engine
