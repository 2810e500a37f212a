#pragma once
// A UI overlay with up to four see-through holes cut by the hole shader; clicks inside a hole pass
// through the overlay to what lies behind it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace game {

class HoleMgr : public engine::Component, public engine::ICanvasRaycastFilter {
  ENGINE_COMPONENT(HoleMgr, engine::Component)

 public:
  std::vector<engine::Ref<engine::Image>> HoleImages;
  static constexpr int _maxHoleCount = 4;
  std::shared_ptr<engine::Material> _material;

  /// Replaces the hole images.
  void SetHoles(std::vector<engine::Ref<engine::Image>> holes) { HoleImages = std::move(holes); }
  /// Pushes each slot's rectangle, texture and UV rectangle to the material.
  void RefreshHole();
  /// False (the click passes through) inside one of the first four holes.
  bool IsRaycastLocationValid(engine::Vec2 sp, const engine::EventCamera* eventCamera) const override;

  void Awake() override;
  void Update() override;

  template <class F>
  static void Reflect(F& f) {
    Super::Reflect(f);
    f.Add("HoleImages", &HoleMgr::HoleImages);
  }

 private:
  engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace game
