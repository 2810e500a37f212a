/*
 * Cuts holes in a UI overlay by feeding a material. On every update, the hole images' world
 * rectangles are turned into fractions of the overlay's own rectangle and written with each
 * sprite's texture and UV rectangle. The raycast filter walks the same image list but tests in
 * world space, so it needs nothing from the material. Awake has to run first, because RefreshHole
 * returns early without the material and rectangle it sets.
 */
#include "game/effects/HoleMgr.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeOf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HoleShader.h"

namespace game {

ENGINE_DEFINE_COMPONENT(HoleMgr)

namespace {

engine::Rect WorldRectOf(const engine::Image& image) {
  auto corners = engine::RectTransform::Of(image.gameObject()).GetWorldCorners();
  return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

}  // namespace

void HoleMgr::Awake() {
  _rectTransform = &engine::RectTransform::Of(gameObject());
  _material = engine::CreateHoleMaterial();
  if (auto* image = GetComponent<engine::Image>()) image->SetMaterial(_material);
}

void HoleMgr::Update() { RefreshHole(); }

void HoleMgr::RefreshHole() {
  if (HoleImages.empty() || !_material || !_rectTransform) return;
  auto corners = _rectTransform->GetWorldCorners();
  engine::Rect o{corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  for (int k = 1; k <= _maxHoleCount; ++k) {
    // Shader slots count from 1 and the list from 0, so k = 1 reads HoleImages[0].
    std::size_t i = static_cast<std::size_t>(k - 1);
    engine::Image* image = i < HoleImages.size() ? HoleImages[i].get() : nullptr;
    // An all-zero rectangle overwrites what the slot held before, so a hole whose image is gone
    // does not linger. The size test also keeps the divisions below from dividing by zero.
    if (!image || o.width <= 0 || o.height <= 0) {
      _material->SetVector(engine::HoleProperty("_HoleRect", k), {0, 0, 0, 0});
      continue;
    }
    engine::Rect r = WorldRectOf(*image);
    // With an overlay at x 100 and width 400, a hole at x 200 and width 100 gives a left edge of
    // 0.25 and a right edge of 0.5.
    float x = (r.x - o.x) / o.width;
    float y = (r.y - o.y) / o.height;
    _material->SetVector(engine::HoleProperty("_HoleRect", k),
                         {x, y, x + r.width / o.width, y + r.height / o.height});
    const auto& sprite = image->sprite();
    _material->SetTexture(engine::HoleProperty("_HoleTex", k), sprite ? sprite->texture() : nullptr);
    engine::Vec4 uv{0, 0, 0, 0};
    if (sprite) {
      engine::Rect u = sprite->uvRect();
      uv = {u.x, u.y, u.x + u.width, u.y + u.height};
    }
    _material->SetVector(engine::HoleProperty("_HoleUv", k), uv);
  }
}

bool HoleMgr::IsRaycastLocationValid(engine::Vec2 sp, const engine::EventCamera* eventCamera) const {
  if (HoleImages.empty() || !eventCamera) return true;
  engine::Vec3 world = eventCamera->ScreenToWorldPoint(sp);
  // The test is against the image's whole rectangle, so transparent parts of its sprite let clicks
  // through too.
  for (std::size_t i = 0; i < HoleImages.size() && i < static_cast<std::size_t>(_maxHoleCount); ++i) {
    engine::Image* image = HoleImages[i].get();
    if (image && WorldRectOf(*image).Contains({world.x, world.y})) return false;
  }
  return true;
}

}  // namespace game
