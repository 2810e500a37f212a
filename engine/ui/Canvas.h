#pragma once
// The root of a screen-space UI tree.
//
// A root canvas covers the screen: its world space is screen pixels (origin lower left, z 0), and its
// rectangle measures the screen in reference units. The scale factor maps a 720 × 1280 reference
// layout onto the screen by matching its width (matchWidthOrHeight 0, the default: portrait layouts
// keep their horizontal pitches on taller phones), its height (1), or a blend of the two in log
// space. Canvases draw in sortingOrder, then in hierarchy order; inside a canvas, sibling order is
// draw order (later siblings on top). A Canvas below another canvas is just a part of it.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/FieldCodecFwd.h"
#include "engine/core/Math.h"

namespace engine {

class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

template <>
struct EnumNames<RenderMode> {
  static constexpr std::array names = {"ScreenSpaceOverlay", "ScreenSpaceCamera"};
};

/// The camera a screen-space-camera canvas is seen through, for raycast filters and conversions.
/// It looks straight at the canvas plane, one screen pixel per world unit, so conversions between
/// screen points and canvas world points are exact.
class EventCamera {
 public:
  /// The canvas-plane point under a screen point.
  Vec3 ScreenToWorldPoint(Vec2 screen) const { return {screen.x, screen.y, 0}; }
  /// The screen point of a canvas-plane point.
  Vec2 WorldToScreenPoint(const Vec3& world) const { return {world.x, world.y}; }
};

class Canvas final : public Component {
  ENGINE_COMPONENT(Canvas, Component)
 public:
  static constexpr Vec2 kReferenceResolution{720, 1280};

  RenderMode renderMode = RenderMode::ScreenSpaceCamera;
  Vec2 referenceResolution = kReferenceResolution;
  /// 0 matches the width, 1 the height.
  float matchWidthOrHeight = 0;
  int sortingOrder = 0;

  /// Screen pixels per reference unit for the current screen.
  float scaleFactor() const;
  /// Scale factor for any screen size.
  static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);
  bool isRootCanvas() const;
  /// The root canvas above (or at) this object's canvas.
  Canvas* rootCanvas() const;
  /// The camera used for raycast filters: none for an overlay canvas.
  const EventCamera* eventCamera() const;

  /// Fits the root rectangle to the screen when the screen or the settings changed, then brings
  /// every RectTransform below up to date. Called by the UI each frame and by layout reads.
  void Relayout(bool force = false);

  RectTransform& rectTransform() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("renderMode", &Canvas::renderMode);
    f.Add("referenceResolution", &Canvas::referenceResolution);
    f.Add("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    f.Add("sortingOrder", &Canvas::sortingOrder);
  }

 private:
  Vec2 laidOutScreen_{-1, -1};
  float laidOutScale_ = -1;
  EventCamera camera_;
};

}  // namespace engine
