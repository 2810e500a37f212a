/*
 * Static helpers, without state of their own, for building and running a shop list. LayOut finds
 * the template and the content box, sizes the box with ContentHeight and places each item with
 * ItemPosition; these two share the same gap rule and must change together. The other helpers
 * change a named child of an item or a button and mostly do nothing when it is missing. Buy checks
 * the gold, then either plays the price feedback or stores the purchase.
 */
#include "game/skins/ShopScreen.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/log/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/common/Common.h"
#include "game/profile/UserModel.h"

namespace game {

// Rows are rounded up, and a gap goes above, between and below them. Seven items in 3 columns make
// (7 + 2) / 3 = 3 rows; with height 100 and pitch 120 the gap is 20, giving 3 * 100 + 4 * 20 =
// 380. `columns` must not be 0.
float ShopScreen::ContentHeight(float h, int count, Grid grid) {
  int rows = (count + grid.columns - 1) / grid.columns;
  float g = grid.pitchY - h;
  return h * static_cast<float>(rows) + g * static_cast<float>(rows + 1);
}

// Only the template's x is used; y is counted down from the top, past one gap and half an item.
// With height 100, pitch 120 and 3 columns, item 4 is in column 1 of row 1, at y = -50 - 20 - 120
// = -190.
engine::Vec2 ShopScreen::ItemPosition(engine::Vec2 first, float h, int i, Grid grid) {
  float g = grid.pitchY - h;
  return {first.x + grid.pitchX * static_cast<float>(i % grid.columns),
          -h / 2 - g - grid.pitchY * static_cast<float>(i / grid.columns)};
}

std::vector<engine::Ref<engine::Toggle>> ShopScreen::LayOut(engine::Transform& screen,
                                                            const std::string& templateName, int count,
                                                            Grid grid, float& contentHeight) {
  std::vector<engine::Ref<engine::Toggle>> items;
  engine::Transform* tmpl = Common::seekChildByName(&screen, templateName);
  engine::Transform* content = Common::seekChildByName(&screen, "Content");
  // contentHeight is left untouched on this path, so the caller has to give it a starting value.
  if (!tmpl || !content) {
    engine::Log::Error("shop screen '" + screen.gameObject().name() + "': no list template '" + templateName +
                       "' or no 'Content' below it; the list stays empty");
    return items;
  }
  engine::RectTransform& first = engine::RectTransform::Of(tmpl->gameObject());
  // The item's scaled height, with the x scale standing for both axes.
  const float h = first.sizeDelta().y * tmpl->localScale().x;
  const engine::Vec2 origin = first.anchoredPosition();
  contentHeight = ContentHeight(h, count, grid);
  engine::RectTransform& box = engine::RectTransform::Of(content->gameObject());
  box.SetSizeDelta({box.sizeDelta().x, contentHeight});
  for (int i = 0; i < count; ++i) {
    // The template itself becomes item 0 and stays under its own parent, so it remains in the
    // scene even when `count` is 0.
    engine::GameObject* item =
        i == 0 ? &tmpl->gameObject() : screen.gameObject().world().Instantiate(tmpl->gameObject(), content);
    item->SetName(templateName + (i == 0 ? "" : " (" + std::to_string(i) + ")"));
    engine::RectTransform::Of(*item).SetAnchoredPosition(ItemPosition(origin, h, i, grid));
    // An item without a toggle still takes its place in the list, so positions in the result match
    // item numbers.
    items.emplace_back(item->GetComponent<engine::Toggle>());
  }
  return items;
}

void ShopScreen::ShowChild(engine::Transform& item, const char* name, bool on) {
  if (engine::Transform* t = Common::seekChildByName(&item, name)) t->gameObject().SetActive(on);
}

void ShopScreen::SetBackground(engine::Transform& item, const std::shared_ptr<engine::SpriteAtlas>& atlas,
                               const char* spriteName) {
  engine::Transform* bg = Common::seekChildByName(&item, "Background");
  engine::Image* image = bg ? bg->gameObject().GetComponent<engine::Image>() : nullptr;
  if (image && atlas) image->SetSprite(atlas->GetSprite(spriteName));
}

void ShopScreen::SetIcon(engine::Transform& item, const char* name,
                         const std::shared_ptr<engine::SpriteAtlas>& atlas, const std::string& spriteName) {
  engine::Transform* t = Common::seekChildByName(&item, name);
  engine::Image* image = t ? t->gameObject().GetComponent<engine::Image>() : nullptr;
  if (!image) return;
  if (spriteName.empty()) {
    image->SetEnabled(false);
    return;
  }
  if (atlas) image->SetSprite(atlas->GetSprite(spriteName));
}

// Gold equal to the price is enough. `own` is called without a check, so it must not be empty.
bool ShopScreen::Buy(engine::Component& owner, engine::Button* button, int price,
                     const std::function<void(UserModel&)>& own) {
  UserModel& user = UserModel::Instance(owner.gameObject().world());
  if (user.Gold() < price) {
    if (button) PlayPriceFeedback(owner, *button);
    return false;
  }
  engine::Prefs::Transaction([&] {
    own(user);
    // The gold is read again after `own` has run, so the price comes off the current sum.
    user.SetGold(user.Gold() - price);
  });
  return true;
}

void ShopScreen::PlayPriceFeedback(engine::Component& owner, engine::Button& button) {
  engine::Transform* label = button.transform().Find("Text");
  engine::Text* text = label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
  if (!text) return;
  const engine::Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
  // Each Join runs beside the Append before it, so colour and height change together and the flash
  // lasts 0.6 s. It ends on white and a y scale of 1, whatever the label had before.
  engine::tween::NewSequence(&owner)
      .Append(engine::tween::ColorTo(*text, red, 0.3f))
      .Join(engine::tween::ScaleY(*label, 1.5f, 0.3f))
      .Append(engine::tween::ColorTo(*text, white, 0.3f))
      .Join(engine::tween::ScaleY(*label, 1, 0.3f));
}

void ShopScreen::SetButtonText(engine::Button& button, const std::string& text) {
  engine::Transform* label = button.transform().Find("Text");
  if (engine::Text* t = label ? label->gameObject().GetComponent<engine::Text>() : nullptr) t->text = text;
}

}  // namespace game
