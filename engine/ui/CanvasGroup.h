#pragma once
// Alpha and input settings for a whole subtree of UI: the alphas of nested groups multiply; a group
// that is not interactable makes every selectable below it non-interactable; a group that does not
// block raycasts lets pointers through everything below it. ignoreParentGroups stops the walk up.
#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"

namespace engine {

class CanvasGroup final : public Component {
  ENGINE_COMPONENT(CanvasGroup, Component)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  /// Product of the alphas of every enabled group on `object` and above it.
  static float AlphaAt(const GameObject& object);
  /// False when an enabled group on `object` or above it is not interactable.
  static bool InteractableAt(const GameObject& object);
  /// False when an enabled group on `object` or above it does not block raycasts.
  static bool BlocksRaycastsAt(const GameObject& object);

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("alpha", &CanvasGroup::alpha);
    f.Add("interactable", &CanvasGroup::interactable);
    f.Add("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    f.Add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  }
};

}  // namespace engine
