#pragma once
// Tween shortcuts for UI elements, over the generic getter/setter tweens. Each one targets its
// component, so it dies with it and tween::Kill(&component) finds it.
#include <string>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;
class Text;

namespace tween {

/// Alpha of an image's or a text's colour.
Tween Fade(Graphic& g, float to, float duration);
/// Alpha of a canvas group.
Tween Fade(CanvasGroup& group, float to, float duration);
/// Whole colour of an image or text.
Tween ColorTo(Graphic& g, const Color& to, float duration);
/// Anchored position, and its axes alone.
Tween AnchorPos(RectTransform& rt, Vec2 to, float duration, bool snapping = false);
Tween AnchorPosX(RectTransform& rt, float to, float duration, bool snapping = false);
Tween AnchorPosY(RectTransform& rt, float to, float duration, bool snapping = false);
/// Size delta.
Tween SizeDelta(RectTransform& rt, Vec2 to, float duration);
/// Fill amount of a filled image.
Tween FillAmount(Image& image, float to, float duration);
/// Typewriter: the label shows a growing prefix of `text` (whole characters) over `duration`.
Tween TypeText(engine::Text& label, std::string text, float duration, bool richText = true);

}  // namespace tween
}  // namespace engine
