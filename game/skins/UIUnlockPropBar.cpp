/*
 * Moves a picture's fill towards a target at a steady speed and keeps a percentage label in step.
 * SetPer stores the target in toPer and Update advances the icon until it gets there; a
 * not-a-number target means the bar is at rest. SetSkinBar builds the after-win show on this: it
 * derives both fractions from the level number, then either closes after a pause or offers the
 * skin through the ad group. These endings meet in Close, which does its work once.
 */
#include "game/skins/UIUnlockPropBar.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/AssetCatalogue.h"
#include "engine/core/Time.h"
#include "engine/core/TypeOf.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiTweens.h"
#include "game/common/Common.h"
#include "game/common/ComponentExtensions.h"
#include "game/level/FindSeam.h"
#include "game/level/GameController.h"
#include "game/level/LevelSeams.h"
#include "game/profile/UserModel.h"
#include "game/services/PlacementName.h"

namespace game {

ENGINE_DEFINE_COMPONENT(UIUnlockPropBar)

namespace {

// Gives null when no atlas can be had; SetPer then leaves the pictures alone but still starts the
// fill.
std::shared_ptr<engine::Sprite> AtlasSprite(engine::World& world, const std::string& name) {
  if (GameController* c = GameController::ins(world); c && c->atlas) return c->atlas->GetSprite(name);
  engine::AssetCatalogue* catalogue = engine::AssetCatalogue::Of(world);
  if (!catalogue) return nullptr;
  auto atlas = engine::LoadSpriteAtlas(*catalogue, "UI Sprite Atlas");
  if (!atlas) {
    engine::Log::Error("unlock bar: " + atlas.error());
    return nullptr;
  }
  return atlas.value()->GetSprite(name);
}

void FitInto(engine::Image& image, const std::shared_ptr<engine::Sprite>& sprite, engine::Vec2 box) {
  image.SetSprite(sprite);
  image.SetNativeSize();
  engine::Vec2 native = engine::RectTransform::Of(image.gameObject()).sizeDelta();
  if (native.x <= 0 || native.y <= 0) return;
  // The smaller ratio keeps the whole picture inside the box: a 200x50 sprite in a 100x100 box
  // gets min(0.5, 2) = 0.5 and shows at 100x25.
  float k = std::min(box.x / native.x, box.y / native.y);
  image.transform().SetLocalScale(engine::Vec3(k, k, 1));
}

}  // namespace

void UIUnlockPropBar::SetPer(float startPer, float toPerValue, const std::string& iconName) {
  SetPer(startPer, toPerValue, AtlasSprite(gameObject().world(), iconName));
}

void UIUnlockPropBar::SetPer(float startPer, float toPerValue, std::shared_ptr<engine::Sprite> sprite) {
  if (icon && sprite) {
    // Read before FitInto, which replaces the icon's size with the sprite's native one. Background
    // and icon share this box so that they match in size.
    engine::Vec2 box = engine::RectTransform::Of(icon->gameObject()).sizeDelta();
    if (iconBg) FitInto(*iconBg, sprite, box);
    FitInto(*icon, sprite, box);
  }
  toPer = toPerValue;
  Display(startPer);
}

void UIUnlockPropBar::Display(float p) {
  if (icon) icon->SetFillAmount(p);
  if (perText) perText->text = PerLabel(p);
}

std::string UIUnlockPropBar::PerLabel(float p) const {
  // nearbyint rounds halves to the even neighbour.
  float cap = std::isnan(toPer) ? 100.0f : std::nearbyint(toPer * 10) * 10;
  // With toPer at 0.25 the cap is 20, since 2.5 rounds to 2, so a fill of 0.23 reads 20%.
  float shown = std::min({100.0f, cap, std::nearbyint(p * 100)});
  return std::to_string(static_cast<int>(shown)) + "%";
}

void UIUnlockPropBar::Update() {
  if (std::isnan(toPer) || !icon) return;
  float p = icon->fillAmount();
  float step = speed * engine::Time::deltaTime();
  // Clamping lands exactly on toPer, which the equality test below depends on.
  p = p < toPer ? std::min(p + step, toPer) : std::max(p - step, toPer);
  float target = toPer;
  // Drawn while toPer still holds the target, because PerLabel takes its cap from it.
  Display(p);
  if (p == target) toPer = std::numeric_limits<float>::quiet_NaN();
}

void UIUnlockPropBar::SetSkinBar(const Table::SkinInfoCfg& skin, std::function<void()> onClose) {
  OnCloseEvent = std::move(onClose);
  SetSkinBar(skin);
}

void UIUnlockPropBar::SetSkinBar(const Table::SkinInfoCfg& skin) {
  skinCfg = skin;
  int levelId = UserModel::Instance(gameObject().world()).LevelId();
  // Level 7 fills from 0.7 to 0.8; level 19 fills from 0.9 to 1 and goes on to the offer.
  int step = levelId % 10;
  SetPer(static_cast<float>(step) / 10, static_cast<float>(step + 1) / 10, skin.logo);
  engine::Sequence seq = engine::tween::NewSequence(this);
  if (auto* title = Common::seekChildByName(&transform(), "TitleBg")) {
    seq.Append(engine::tween::AnchorPosY(engine::RectTransform::Of(title->gameObject()), 0, 0.5f)
                   .SetEase(engine::Ease::OutBounce));
  }
  if ((levelId + 1) % 10 != 0) {
    seq.AppendInterval(1.5f).AppendCallback([this] { Close(); });
    return;
  }
  // The skin is captured by value, since the caller's reference may be gone when the callback
  // runs.
  seq.AppendCallback([this, skin] { OfferSkinAd(skin); });
}

void UIUnlockPropBar::OfferSkinAd(const Table::SkinInfoCfg& skin) {
  // Recorded before the ad group is looked up, so the request stands even if the bar closes at
  // once for want of a group.
  GameController::ScreenRequest& request = GameController::Requests(gameObject().world());
  request.isOpenSkinUI = true;
  request.scrollToSkinId = skin.id - 1;
  engine::Transform* groupTf = Common::seekChildByName(&transform(), "ADBtnGroup");
  AdButtonPair* group = groupTf ? SeamOn<AdButtonPair>(&groupTf->gameObject()) : nullptr;
  if (!group) {
    Close();
    return;
  }
  groupTf->gameObject().SetActive(true);
  group->Offer(
      PlacementName::Unlock_Skin,
      [this, skin] {
        UserModel::Instance(gameObject().world()).UnlockSkin(skin.id - 1);
        Close();
      },
      [this] { Close(); });
}

void UIUnlockPropBar::Close() {
  if (closed_) return;
  // Set before the listener runs, so a Close call made from inside the listener returns at once.
  closed_ = true;
  std::function<void()> listener = std::move(OnCloseEvent);
  OnCloseEvent = nullptr;
  if (listener) listener();
  gameObject().world().Destroy(&gameObject(), 0.1f);
}

}  // namespace game
