/*
 * Fits a root canvas to the screen and converts between screen pixels and reference units.
 * Relayout computes the scale, rewrites the root rectangle when screen or scale differs from the
 * last layout, and then syncs the tree. A nested canvas takes its scale from the topmost canvas
 * above it and leaves its own rectangle alone.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeOf.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_DEFINE_COMPONENT(Canvas)

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
  if (reference.x <= 0 || reference.y <= 0) return 1.0f;
  float m = math::Clamp01(match);
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  // Blending logarithms weighs doubling and halving equally: width ratio 2, height ratio 0.5 and
  // match 0.5 give 2^0 = 1.
  return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const {
  if (!isRootCanvas()) return rootCanvas()->scaleFactor();
  return ScaleFactorFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                        referenceResolution, matchWidthOrHeight);
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    if (t->gameObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  for (Transform* t = transform().parent(); t; t = t->parent()) {
    // No early exit: the last canvas found on the way up is the topmost one.
    if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  }
  return root;
}

const EventCamera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  return root->renderMode == RenderMode::ScreenSpaceCamera ? &root->camera_ : nullptr;
}

RectTransform& Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

void Canvas::Awake() {
  RectTransform::Of(gameObject());
  Relayout(true);
}

void Canvas::Relayout(bool force) {
  RectTransform& rt = rectTransform();
  if (!isRootCanvas()) {
    rt.Sync(true);
    return;
  }
  Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  float s = scaleFactor();
  if (force || screen != laidOutScreen_ || s != laidOutScale_) {
    rt.PullTree();
    laidOutScreen_ = screen;
    laidOutScale_ = s;
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    transform().SetLocalRotation(math::Identity());
    transform().SetLocalScale({s, s, s});
    rt.SetAnchoredPosition(screen * 0.5f);
    // Dividing by the scale cancels the local scale: a 1080 × 2400 screen at s = 1.5 gets a 720 ×
    // 1600 rectangle centred at (540, 1200).
    rt.SetSizeDelta(screen / s);
  }
  rt.Sync(true);
}

}  // namespace engine
