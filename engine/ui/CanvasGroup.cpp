/*
 * Answers alpha and input queries for an object by one shared walk up its ancestors. Each query
 * passes a function that folds a group's setting into the result and says whether to go on.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(CanvasGroup)

namespace {
// Visits enabled groups from `object` upwards until one that ignores its parents; stops early when
// `visit` returns false.
template <class F>
void WalkGroups(const GameObject& object, F visit) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!visit(*g)) return;
      if (g->ignoreParentGroups) return;
    }
  }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
  float a = 1;
  WalkGroups(object, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
  bool ok = true;
  // ok is overwritten, not combined: the walk ends at the first false, so the last value written
  // is the answer, and without enabled groups the initial true stands.
  WalkGroups(object, [&](const CanvasGroup& g) {
    ok = g.interactable;
    return ok;
  });
  return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
  bool ok = true;
  WalkGroups(object, [&](const CanvasGroup& g) {
    ok = g.blocksRaycasts;
    return ok;
  });
  return ok;
}

}  // namespace engine
