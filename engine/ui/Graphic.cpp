/*
 * Implements what drawn elements share. Canvas and group alpha are looked up through the hierarchy
 * on each call, so a change of parent needs no notification here.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Graphic)

void Graphic::Awake() { RectTransform::Of(gameObject()); }

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

float Graphic::EffectiveAlpha() const { return color.a * CanvasGroup::AlphaAt(gameObject()); }

bool Graphic::Raycast(Vec2 screenPoint) const {
  const RectTransform& rt = rectTransform();
  rt.GetWorldCorners();  // brings the chain above up to date
  // Testing in local space lets the plain rect be used even when the element is rotated or scaled.
  Vec3 local = transform().InverseTransformPoint({screenPoint.x, screenPoint.y, 0});
  return rt.rect().Contains({local.x, local.y});
}

}  // namespace engine
