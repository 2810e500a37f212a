/*
 * Builds each UI tween from lambdas that write to a component, plus a matching getter except in
 * TypeText. The lambdas capture the component by reference, so SetTarget is essential: it ties the
 * tween to the object those references need.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::tween {

Tween Fade(Graphic& g, float to, float duration) {
  // Writes alpha alone, whereas ColorTo writes all four channels; running both on one graphic
  // makes them compete for alpha.
  return To<float>([&g] { return g.color.a; }, [&g](float a) { g.color.a = a; }, to, duration).SetTarget(&g);
}

Tween Fade(CanvasGroup& group, float to, float duration) {
  return To<float>([&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, to, duration)
      .SetTarget(&group);
}

Tween ColorTo(Graphic& g, const Color& to, float duration) {
  return To<Color>([&g] { return g.color; }, [&g](Color c) { g.color = c; }, to, duration).SetTarget(&g);
}

Tween AnchorPos(RectTransform& rt, Vec2 to, float duration, bool snapping) {
  return To<Vec2>([&rt] { return rt.anchoredPosition(); }, [&rt](Vec2 p) { rt.SetAnchoredPosition(p); }, to, duration)
      .SetSnapping(snapping)
      .SetTarget(&rt);
}

Tween AnchorPosX(RectTransform& rt, float to, float duration, bool snapping) {
  // Animates one float through the x setter, while AnchorPos writes both coordinates at each step.
  return To<float>([&rt] { return rt.anchoredPosition().x; }, [&rt](float x) { rt.SetAnchoredPositionX(x); }, to,
                   duration)
      .SetSnapping(snapping)
      .SetTarget(&rt);
}

Tween AnchorPosY(RectTransform& rt, float to, float duration, bool snapping) {
  return To<float>([&rt] { return rt.anchoredPosition().y; }, [&rt](float y) { rt.SetAnchoredPositionY(y); }, to,
                   duration)
      .SetSnapping(snapping)
      .SetTarget(&rt);
}

Tween SizeDelta(RectTransform& rt, Vec2 to, float duration) {
  return To<Vec2>([&rt] { return rt.sizeDelta(); }, [&rt](Vec2 s) { rt.SetSizeDelta(s); }, to, duration).SetTarget(&rt);
}

Tween FillAmount(Image& image, float to, float duration) {
  return To<float>([&image] { return image.fillAmount(); }, [&image](float v) { image.SetFillAmount(v); }, to,
                   duration)
      .SetTarget(&image);
}

Tween TypeText(engine::Text& label, std::string text, float duration, bool richText) {
  // The qualifiers separate the function tween::Text from the class engine::Text. There is no
  // getter: each step replaces the label's whole string, so its earlier text is not kept.
  return tween::Text([&label](const std::string& s) { label.text = s; }, std::move(text), duration, richText).SetTarget(&label);
}

}  // namespace engine::tween
